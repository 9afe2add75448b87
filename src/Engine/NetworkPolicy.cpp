#include "Engine/NetworkPolicy.h"

#include "Engine/ToolError.h"

#include <QNetworkReply>
#include <QNetworkRequest>

#include <optional>

using namespace Qt::StringLiterals;

namespace NetworkPolicy {
namespace {

// The project's own site, which serves the update feed, and its download server for new versions.
const QString kSiteHost = u"pellovane.app"_s;
const QString kDownloadHost = u"download.pellovane.app"_s;

// The public model hub that publishes the whisper ggml models, and the storage hosts its file addresses
// redirect to (large files are served from its CDN and storage back ends, never from the hub host itself).
const QString kModelHost = u"huggingface.co"_s;
const QString kModelRepositoryBase = u"https://huggingface.co/ggerganov/whisper.cpp/"_s;
const QStringList kModelRedirectHosts{
    u"cas-bridge.xethub.hf.co"_s, u"transfer.xethub.hf.co"_s, u"cdn-lfs.hf.co"_s,
    u"cdn-lfs-us-1.hf.co"_s,      u"cdn-lfs-eu-1.hf.co"_s,    u"cdn-lfs.huggingface.co"_s,
    u"us.aws.cdn.hf.co"_s,        u"us.gcp.cdn.hf.co"_s,
};

std::optional<QString> normalized(const QString &text)
{
    const QString trimmed = text.trimmed().toLower();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

ToolError refusal(const QUrl &url)
{
    // QUrl keeps host names lower-cased, so this quotes the host as the URL holds it.
    const QString host = url.host();
    return ToolError(u"Pellovane only connects to its own servers."_s,
                     u"Blocked a request to "_s + (host.isEmpty() ? u"an unknown host"_s : host) + u'.');
}

} // namespace

const QStringList &allowedHosts()
{
    static const QStringList hosts = QStringList{kSiteHost, kDownloadHost, kModelHost} + kModelRedirectHosts;
    return hosts;
}

bool isAllowed(const QUrl &url)
{
    return isAllowed(url, allowedHosts());
}

bool isAllowed(const QUrl &url, const QStringList &hosts)
{
    if (url.scheme().toLower() != u"https"_s)
        return false;
    const std::optional<QString> host = normalized(url.host());
    return host && hosts.contains(*host);
}

void require(const QUrl &url)
{
    require(url, allowedHosts());
}

void require(const QUrl &url, const QStringList &hosts)
{
    if (!isAllowed(url, hosts))
        throw refusal(url);
}

QUrl whisperModelURL(const QString &filename)
{
    return QUrl(kModelRepositoryBase + u"resolve/main/"_s + filename);
}

QList<Disclosure> disclosures()
{
    return {
        Disclosure{
            u"Updates"_s,
            u"Once a day Pellovane asks "_s + kSiteHost +
                u" for the list of versions, and downloads a new one from "_s + kDownloadHost +
                u" only when you choose to update. Like any web request it carries Pellovane's name and version. "
                u"Nothing about you, your computer or your files is sent."_s,
            {kSiteHost, kDownloadHost}},
        Disclosure{
            u"Speech model"_s,
            u"The first time you make subtitles or a transcript, Pellovane downloads a speech model (about 150 MB)."_s,
            {kModelHost}},
    };
}

QNetworkRequest checkedRequest(const QUrl &url)
{
    return checkedRequest(url, allowedHosts());
}

QNetworkRequest checkedRequest(const QUrl &url, const QStringList &hosts)
{
    require(url, hosts);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    return request;
}

void guardRedirects(QNetworkReply *reply, std::function<void(const ToolError &)> onRefused)
{
    guardRedirects(reply, allowedHosts(), std::move(onRefused));
}

void guardRedirects(QNetworkReply *reply, const QStringList &hosts, std::function<void(const ToolError &)> onRefused)
{
    QObject::connect(reply, &QNetworkReply::redirected, reply,
                     [reply, hosts, onRefused = std::move(onRefused)](const QUrl &target) {
                         if (isAllowed(target, hosts)) {
                             Q_EMIT reply->redirectAllowed();
                             return;
                         }
                         // The refusal first, so that whoever follows the reply's end already knows why.
                         if (onRefused)
                             onRefused(refusal(target));
                         reply->abort();
                     });
}

} // namespace NetworkPolicy
