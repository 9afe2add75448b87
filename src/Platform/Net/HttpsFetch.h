#pragma once

#include <QByteArrayView>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class CancelToken;

/// One GET of an https address, through libcurl, blocking the calling thread (any thread; any number at once).
/// Only https is spoken, the server's certificate and name are verified, and the proxy the environment names
/// (https_proxy, all_proxy, no_proxy) is used. No redirect is followed: the caller decides on every hop.
namespace HttpsFetch {

struct Options {
    /// A PEM file holding the only certificate authorities to trust (a test's own); empty: the system's store.
    QString certificateAuthorities;
    /// The most body bytes accepted, announced or sent; none when negative.
    qint64 maxBodyBytes = -1;
    /// A transfer slower than `lowSpeedBytesPerSecond` for `lowSpeedTime` is given up: a server that stalls,
    /// or one that drips a byte now and then.
    qint64 lowSpeedBytesPerSecond = 1024;
    std::chrono::seconds lowSpeedTime{30};
    /// How long connecting (through the proxy, TLS included) may take.
    std::chrono::seconds connectTimeout{30};
};

/// What the server answered once its body was taken.
struct Answer {
    int status = 0;
    /// For a redirect: its target, resolved against the address asked for.
    std::optional<QUrl> redirect;
};

/// Receives the body as it arrives; may throw to end the transfer.
using Sink = std::function<void(QByteArrayView bytes)>;
/// Receives the fraction of the body received, or none when the server gave no length.
using Progress = std::function<void(std::optional<double>)>;

/// Asks `url` for its content. A 2xx answer's body goes to `sink`, with `progress` reported as it arrives; a
/// redirect with a target is returned, its body dropped. Interim answers (100 Continue) are passed over.
///
/// Throws NetError when the transfer fails (connection, proxy, TLS, a body short of its length or chunks), the
/// server answers with another status or a redirect without a target, the body is larger than
/// `maxBodyBytes`, or the transfer is too slow; what `sink` or `progress` throws; Cancelled when `cancel`
/// fires (checked at least once a second).
Answer get(const QUrl &url, const Options &options, const Sink &sink, const Progress &progress,
           const CancelToken &cancel);

} // namespace HttpsFetch
