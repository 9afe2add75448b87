#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QNetworkReply;
class QNetworkRequest;
class ToolError;

/// The single gate for the application's own network requests: HTTPS only, to a built-in list of hosts
/// (exact, case-insensitive host match; no sub-domains). Also the list of what the application sends over
/// the network, as the privacy settings show it. Nothing here makes a request by itself. Any thread, except
/// `guardRedirects`, which runs on the reply's thread.
namespace NetworkPolicy {

/// One connection the application makes, as the privacy settings list it.
struct Disclosure {
    /// What the connection is for; also its identity.
    QString title;
    /// When the connection is made and what it sends.
    QString detail;
    /// The host names it connects to.
    QStringList hosts;

    const QString &id() const { return title; }
    bool operator==(const Disclosure &) const = default;
};

/// Every host a request (or one of its redirects) may reach, in lower case.
const QStringList &allowedHosts();

/// True when the scheme is "https" (any case) and the host, trimmed and lower-cased, is an allowed host.
bool isAllowed(const QUrl &url);
/// The same test against `hosts` (lower case) instead of the built-in list: for a caller given its own list.
bool isAllowed(const QUrl &url, const QStringList &hosts);

/// Returns when `isAllowed(url)`; otherwise throws ToolError "Pellovane only connects to its own servers."
/// with the detail "Blocked a request to <host>." ("an unknown host" when the URL has none).
void require(const QUrl &url);
void require(const QUrl &url, const QStringList &hosts);

/// The address of a speech-model file ("ggml-base.bin") in the public model repository.
QUrl whisperModelURL(const QString &filename);

/// The connections the privacy settings list: updates, then the speech model.
QList<Disclosure> disclosures();

/// `require(url)`, then a request whose redirects wait for `guardRedirects` to approve each hop.
/// Throws ToolError as `require` does.
QNetworkRequest checkedRequest(const QUrl &url);
QNetworkRequest checkedRequest(const QUrl &url, const QStringList &hosts);

/// Checks every redirect of `reply` (made from `checkedRequest`) against this policy, hop by hop: an allowed
/// hop is followed; a refused one hands `onRefused` the same ToolError that `require` throws for that address,
/// then aborts the reply. Connections live as long as the reply.
void guardRedirects(QNetworkReply *reply, std::function<void(const ToolError &)> onRefused);
void guardRedirects(QNetworkReply *reply, const QStringList &hosts, std::function<void(const ToolError &)> onRefused);

} // namespace NetworkPolicy
