#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

/// What a second start of the application tells the running one, and how its command line becomes that.
/// On the wire: a 4-byte big-endian length, then the payload: "activate"; "open" followed by one absolute
/// path per file, each after a NUL byte (the one byte a path cannot hold); or "request", a NUL byte and the
/// id of a file-manager request waiting in the inbox. Pure; any thread.
namespace InstanceMessage {

/// The largest payload either side handles; a receiver drops a longer one unread.
inline constexpr int maxPayloadBytes = 64 * 1024;

struct Request {
    /// Absolute paths to open; empty means "come forward".
    QStringList paths;
    /// Paths that did not fit into one message and were left out (never sent).
    int leftOut = 0;
    /// The id of a waiting file-manager request (a UUID); set only for a "request" message, which opens no path.
    std::optional<QString> requestID = std::nullopt;

    bool operator==(const Request &) const = default;
};

/// The absolute local paths a command line names, in order: paths are taken relative to `workingFolder`,
/// "file:" URLs are decoded, URLs of any other scheme and empty arguments are skipped.
QStringList pathsFromArguments(const QStringList &arguments, const QString &workingFolder);

/// The framed message for `paths`: "activate" when empty, else "open" with as many whole paths as fit in
/// `maxPayloadBytes` (the rest are counted in `leftOut`).
QByteArray encode(const QStringList &paths, int *leftOut = nullptr);

/// The framed message naming the waiting file-manager request `id`.
QByteArray encodeRequest(const QString &id);

/// The request in an unframed payload; none for anything but the three verbs, and for a "request" whose id
/// is not a UUID. An "open" keeps only absolute paths.
std::optional<Request> decode(const QByteArray &payload);

} // namespace InstanceMessage
