#pragma once

#include <QByteArray>
#include <QHash>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

/// An HTTPS server on 127.0.0.1 for download tests, with a self-signed certificate made by `openssl req` into
/// `folder` and trusted only through `clientConfiguration()`. Serves fixed responses by path; lives on the
/// thread that made it, whose event loop must run while a client talks to it (a download waiting on the
/// same thread does run it).
class LoopbackHttpsServer : public QTcpServer {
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
    };

    /// Makes the certificate in `folder` and listens; `isReady()` tells whether both worked (failures are
    /// added to the running test).
    explicit LoopbackHttpsServer(const QString &folder);
    ~LoopbackHttpsServer() override;

    bool isReady() const { return m_ready; }
    void serve(const QString &path, Response response) { m_responses.insert(path, std::move(response)); }

    /// "https://<host>:<port><path>"; `host` is "127.0.0.1" or "localhost" (both are this server).
    QUrl url(const QString &path, const QString &host = QStringLiteral("127.0.0.1")) const;
    /// A TLS configuration that trusts this server's certificate and nothing else.
    QSslConfiguration clientConfiguration() const;
    /// The paths asked for so far, in order.
    const QStringList &requests() const { return m_requests; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void answer(class QSslSocket *socket, const QByteArray &request);

    bool m_ready = false;
    QSslCertificate m_certificate;
    QSslKey m_key;
    QHash<QString, Response> m_responses;
    QStringList m_requests;
    /// Connections whose TLS session ended but which stay open, held by a descriptor of their own.
    QList<int> m_heldConnections;
};
