#pragma once

#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class CancelToken;

/// Downloads one speech-model file over HTTPS (`HttpsGet`). The address and every redirect hop must pass the
/// network policy (its built-in hosts, or a list given here); TLS is verified against the system's
/// certificates, or those of a given configuration. A plain value; `download` runs a local event loop on the
/// calling (worker) thread, so any number of downloads may run on different threads.
class WhisperDownloader {
public:
    /// Reports the fraction received, or none while the server gives no total size. Called on the calling thread.
    using Progress = std::function<void(std::optional<double>)>;

    /// How long a transfer may go without receiving a byte before it is given up.
    static constexpr std::chrono::milliseconds defaultStallTimeout{30'000};

    /// The network policy's hosts and the system's TLS configuration.
    WhisperDownloader();
    /// Only `allowedHosts` (lower case) are reached, and TLS uses `tls` (e.g. a test's own certificate authority);
    /// a transfer that receives nothing for `stallTimeout` is given up.
    WhisperDownloader(QStringList allowedHosts, QSslConfiguration tls,
                      std::chrono::milliseconds stallTimeout = defaultStallTimeout);

    /// Writes the body at `url` into a new file `destination` (never replacing one). A body that arrives whole
    /// is not judged here: the caller's digest test rejects a wrong one.
    ///
    /// Throws ToolError "Pellovane only connects to its own servers." for a refused address or redirect (before
    /// anything is written for the first), ToolError "The language model download didn't finish." when the
    /// body ends short of its announced size or chunks, the server sends nothing for the stall timeout, or the
    /// transfer fails (network, TLS or HTTP error; the detail says which), and FileSystemError when the file
    /// cannot be written; Cancelled when `cancel` fires. A body with neither a length nor chunks ends when the
    /// server ends the connection or its TLS session. What was written stays in `destination` after a failure:
    /// removing it is the caller's duty.
    void download(const QUrl &url, const QString &destination, const Progress &progress,
                  const CancelToken &cancel) const;

private:
    std::optional<QStringList> m_allowedHosts;
    std::optional<QSslConfiguration> m_tls;
    std::chrono::milliseconds m_stallTimeout = defaultStallTimeout;
};
