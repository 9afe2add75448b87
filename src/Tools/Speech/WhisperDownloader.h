#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class CancelToken;

/// Downloads one speech-model file over HTTPS (`HttpsFetch`). The address and every redirect hop must pass the
/// network policy (its built-in hosts, or a list given here) before it is asked; TLS is verified against the
/// system's certificate store, or a given certificate authority's file; the environment's proxy is used. A
/// plain value; `download` blocks the calling (worker) thread, so any number of downloads may run on different
/// threads.
class WhisperDownloader {
public:
    /// Reports the fraction received, or none while the server gives no total size. Called on the calling thread.
    using Progress = std::function<void(std::optional<double>)>;

    /// How long a transfer may stay below the minimum rate of 1 KiB a second (a stalled server, or one dripping
    /// a byte now and then) before it is given up.
    static constexpr std::chrono::seconds defaultLowSpeedTime{30};

    /// The network policy's hosts and the system's certificate store.
    WhisperDownloader();
    /// Only `allowedHosts` (lower case) are reached, and TLS trusts only the certificate authorities in the PEM
    /// file `certificateAuthorities` (e.g. a test's own; empty: the system's store); a transfer below the
    /// minimum rate for `lowSpeedTime` is given up.
    WhisperDownloader(QStringList allowedHosts, QString certificateAuthorities,
                      std::chrono::seconds lowSpeedTime = defaultLowSpeedTime);

    /// Writes the body at `url` into a new file `destination` (never replacing one), accepting at most
    /// `expectedBytes` (the model's size). A whole body within that size is not judged here: the caller's
    /// digest test rejects a wrong one.
    ///
    /// Throws ToolError "Pellovane only connects to its own servers." for a refused address or redirect (before
    /// anything is written for the first), ToolError "The speech model download didn't finish." when the
    /// transfer fails (network, proxy, TLS or HTTP error, a body short of its announced size or chunks, a body
    /// larger than `expectedBytes`, a transfer below the minimum rate, too many redirects; the detail says
    /// which), and FileSystemError when the file cannot be written; Cancelled when `cancel` fires. A body with
    /// neither a length nor chunks ends when the server ends the connection or its TLS session. What was
    /// written stays in `destination` after a failure: removing it is the caller's duty.
    void download(const QUrl &url, qint64 expectedBytes, const QString &destination, const Progress &progress,
                  const CancelToken &cancel) const;

private:
    std::optional<QStringList> m_allowedHosts;
    QString m_certificateAuthorities;
    std::chrono::seconds m_lowSpeedTime = defaultLowSpeedTime;
};
