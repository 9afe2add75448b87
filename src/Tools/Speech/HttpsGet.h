#pragma once

#include <QByteArray>
#include <QSslConfiguration>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class CancelToken;
class QIODevice;

/// One HTTP/1.1 GET over TLS, on a socket of its own, asking the server to close the connection afterwards. The
/// body of a successful answer is framed by its length, by chunks, or, when the server gives neither, by the
/// server ending the connection, also when it ends only the TLS session and leaves the connection open. Runs a
/// local event loop on the calling thread.
namespace HttpsGet {

/// What the server answered: a redirect's target (resolved against the request's address), or nothing once a
/// body was written.
struct Answer {
    std::optional<QUrl> redirect;
};

/// Reports the fraction of the body received, or none while its size is unknown.
using Progress = std::function<void(std::optional<double>)>;

/// Asks `url` (https) for its content and writes the body of a 2xx answer into `sink`; a redirect's body is
/// skipped. `tls` verifies the server; a transfer that receives nothing for `stallTimeout` is given up.
///
/// Throws ToolError "The language model download didn't finish." when the server answers with an error status
/// or a redirect without a target, the connection or TLS fails, the body ends short of its length or its chunks,
/// or nothing arrives for `stallTimeout` (the detail says which); FileSystemError when `sink` cannot be written
/// (`sinkName` names it); Cancelled when `cancel` fires.
Answer get(const QUrl &url, const QSslConfiguration &tls, std::chrono::milliseconds stallTimeout, QIODevice &sink,
           const QString &sinkName, const Progress &progress, const CancelToken &cancel);

} // namespace HttpsGet
