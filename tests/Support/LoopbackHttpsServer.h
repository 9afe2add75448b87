#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <memory>

class ServerThread;

/// An HTTPS server on 127.0.0.1 for download tests, with a self-signed certificate made by `openssl req` into
/// `folder` and trusted only through `clientConfiguration()` or `certificateFile()`. Serves fixed responses by
/// path. It answers on a thread of its own, so a client may block the test's thread (a download) or run its
/// event loop there (a network reply); every member is safe from the test's thread.
class LoopbackHttpsServer {
public:
    struct Response {
        int status = 200;
        QByteArray body;
        /// A "Location" header (a redirect) when not empty.
        QByteArray location;
        /// Announce the whole body's length but send only this many bytes, then close the connection.
        qsizetype cutShortAfter = -1;
        /// Announce the whole body's length but send only this many bytes, then nothing more while keeping the
        /// connection open (a stalled server).
        qsizetype stallAfter = -1;
        /// Answer as HTTP/1.0 without a length and end the body by ending the TLS session, leaving the
        /// connection itself open until the server goes (as some servers do).
        bool closeDelimited = false;
        /// Send the body in chunks ("Transfer-Encoding: chunked") instead of announcing its length.
        bool chunked = false;
        /// Send an interim "100 Continue" answer before the real one.
        bool continueFirst = false;
        /// Send this many bytes of the body at once, then the rest one byte every `dripInterval` (a server
        /// that never quite stalls).
        qsizetype dripAfter = -1;
        std::chrono::milliseconds dripInterval{200};
    };

    /// Makes the certificate in `folder` and listens; `isReady()` tells whether both worked (failures are
    /// added to the running test).
    explicit LoopbackHttpsServer(const QString &folder);
    ~LoopbackHttpsServer();

    bool isReady() const { return m_ready; }
    void serve(const QString &path, Response response);

    /// "https://<host>:<port><path>"; `host` is "127.0.0.1" or "localhost" (both are this server).
    QUrl url(const QString &path, const QString &host = QStringLiteral("127.0.0.1")) const;
    /// A TLS configuration that trusts this server's certificate and nothing else.
    QSslConfiguration clientConfiguration() const;
    /// The PEM file of this server's certificate, its own certificate authority.
    const QString &certificateFile() const { return m_certificatePath; }
    /// The paths asked for so far, in order.
    QStringList requests() const;

private:
    class Listener;
    friend class Listener;

    /// What to answer for `path`, recording the request. Called on the server's thread.
    Response respondTo(const QString &path);

    bool m_ready = false;
    quint16 m_port = 0;
    QString m_certificatePath;
    QSslCertificate m_certificate;
    QSslKey m_key;
    mutable QMutex m_mutex;
    QHash<QString, Response> m_responses;
    QStringList m_requests;
    std::unique_ptr<ServerThread> m_thread;
};
