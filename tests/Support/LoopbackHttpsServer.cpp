/*
 * Answers HTTPS requests from tests with responses registered by path. The constructor makes a
 * certificate and key, loads both and only then starts the listener, which reads them without a
 * lock. Each accepted connection becomes a TLS socket that gathers a request up to its blank line,
 * asks the owner what to answer and writes it in the shape the response's fields choose. The
 * responses and the request log are shared between the test's thread and the server's, so both are
 * touched only under the mutex.
 */
#include "Support/LoopbackHttpsServer.h"

#include "Support/ExternalTools.h"
#include "Support/ServerThread.h"

#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

#include <unistd.h>

/// The listening socket and its connections, all on the server's thread.
class LoopbackHttpsServer::Listener : public QTcpServer {
public:
    explicit Listener(LoopbackHttpsServer &owner) : m_owner(owner) {}

    // Closes the duplicated descriptors, which belong to no socket object. A failed dup() leaves
    // -1 in the list, hence the check.
    ~Listener() override
    {
        for (const int descriptor : std::as_const(m_heldConnections)) {
            if (descriptor >= 0)
                ::close(descriptor);
        }
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        // Certificate and key must be in place before startServerEncryption() begins the
        // handshake.
        socket->setLocalCertificate(m_owner.m_certificate);
        socket->setPrivateKey(m_owner.m_key);
        // Shared with the lambda below, so the buffer lives as long as the connection and keeps a
        // request that arrives in several reads.
        auto received = std::make_shared<QByteArray>();
        connect(socket, &QSslSocket::readyRead, socket, [this, socket, received] {
            received->append(socket->readAll());
            // A blank line ends the request headers; requests are taken to have no body. Clearing
            // the buffer lets the next request on the same connection start fresh.
            if (received->contains("\r\n\r\n")) {
                answer(socket, *received);
                received->clear();
            }
        });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        socket->startServerEncryption();
    }

private:
    void answer(QSslSocket *socket, const QByteArray &request)
    {
        // "GET /feed.json HTTP/1.1" splits into three parts, of which the second is the path with
        // any query string. A malformed line gives an empty path.
        const QByteArrayList requestLine = request.left(request.indexOf("\r\n")).split(' ');
        const Response response =
            m_owner.respondTo(requestLine.size() > 1 ? QString::fromUtf8(requestLine[1]) : QString());
        if (response.continueFirst)
            socket->write("HTTP/1.1 100 Continue\r\n\r\n");
        // HTTP/1.0 without a length tells the client to read until the end of the stream. The
        // reason phrase is a mere "X", as clients go by the number.
        QByteArray head = QByteArray(response.closeDelimited ? "HTTP/1.0 " : "HTTP/1.1 ") +
                          QByteArray::number(response.status) + " X\r\n";
        if (response.chunked)
            head += "Transfer-Encoding: chunked\r\n";
        else if (!response.closeDelimited)
            head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
        if (!response.location.isEmpty())
            head += "Location: " + response.location + "\r\n";
        head += "Content-Type: application/octet-stream\r\n\r\n";
        socket->write(head);
        // This, the stall and the drip are tried in that order and the first value of 0 or more
        // wins; 0 sends the headers alone. disconnectFromHost() closes only after the pending
        // bytes are written.
        if (response.cutShortAfter >= 0) {
            socket->write(response.body.left(response.cutShortAfter));
            socket->disconnectFromHost();
            return;
        }
        if (response.stallAfter >= 0) {
            socket->write(response.body.left(response.stallAfter));
            return;
        }
        if (response.dripAfter >= 0) {
            socket->write(response.body.left(response.dripAfter));
            // As a child of the socket, the timer ends with the connection. For a 5-byte body with
            // dripAfter 2, three ticks send bytes 2, 3 and 4 and the fourth stops the timer.
            auto *drip = new QTimer(socket);
            auto sent = std::make_shared<qsizetype>(response.dripAfter);
            connect(drip, &QTimer::timeout, socket, [socket, drip, sent, body = response.body] {
                if (*sent >= body.size()) {
                    drip->stop();
                    return;
                }
                socket->write(body.mid((*sent)++, 1));
            });
            drip->start(response.dripInterval);
            return;
        }
        if (response.chunked) {
            // Chunks of an odd size, so chunk and read boundaries fall anywhere.
            constexpr qsizetype kChunk = 4099;
            // Sizes go out in hexadecimal: a 5000-byte body becomes chunks of 4099 ("1003") and
            // 901 ("385"). The zero-size chunk after the loop ends the body, and is all that an
            // empty body sends.
            for (qsizetype at = 0; at < response.body.size(); at += kChunk) {
                const QByteArray chunk = response.body.mid(at, kChunk);
                socket->write(QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n");
            }
            socket->write("0\r\n\r\n");
            return;
        }
        socket->write(response.body);
        // The descriptor has to be duplicated before disconnecting, while the socket still has
        // one.
        if (response.closeDelimited) {
            // Ending the socket sends the end of the TLS session; the second descriptor keeps the connection open.
            m_heldConnections << ::dup(int(socket->socketDescriptor()));
            socket->disconnectFromHost();
        }
    }

    LoopbackHttpsServer &m_owner;
    /// Connections whose TLS session ended but which stay open, held by a descriptor of their own.
    QList<int> m_heldConnections;
};

LoopbackHttpsServer::LoopbackHttpsServer(const QString &folder)
{
    m_certificatePath = QDir(folder).filePath(QStringLiteral("server-cert.pem"));
    const QString keyPath = QDir(folder).filePath(QStringLiteral("server-key.pem"));
    const ExternalTools::Result made = ExternalTools::runOrFail(
        QStringLiteral("openssl"),
        {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
         QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
         QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
         QStringLiteral("-addext"), QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1"),
         QStringLiteral("-keyout"), keyPath, QStringLiteral("-out"), m_certificatePath});
    if (!made.ok())
        return;
    QFile certificateFile(m_certificatePath);
    QFile keyFile(keyPath);
    if (!certificateFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read the generated certificate";
        return;
    }
    m_certificate = QSslCertificate(certificateFile.readAll());
    m_key = QSslKey(keyFile.readAll(), QSsl::Ec);
    if (m_certificate.isNull() || m_key.isNull()) {
        ADD_FAILURE() << "the generated certificate or key does not load";
        return;
    }
    QString failure;
    // `failure` is a local taken by reference and read right below, so the function must have
    // finished running when the constructor of ServerThread returns.
    m_thread = std::make_unique<ServerThread>([this, &failure]() -> std::unique_ptr<QObject> {
        auto listener = std::make_unique<Listener>(*this);
        // Without a port argument the system picks a free one, so servers running side by side
        // don't collide.
        if (!listener->listen(QHostAddress::LocalHost)) {
            failure = listener->errorString();
            return nullptr;
        }
        m_port = listener->serverPort();
        return listener;
    });
    m_ready = failure.isEmpty();
    if (!m_ready)
        ADD_FAILURE() << "cannot listen: " << failure.toStdString();
}

// Defined here because the header only declares ServerThread, which unique_ptr must see whole to
// delete. m_thread is the last member and so is destroyed first, while the data the listener uses
// still exists.
LoopbackHttpsServer::~LoopbackHttpsServer() = default;

void LoopbackHttpsServer::serve(const QString &path, Response response)
{
    const QMutexLocker lock(&m_mutex);
    m_responses.insert(path, std::move(response));
}

QUrl LoopbackHttpsServer::url(const QString &path, const QString &host) const
{
    // The path goes in last, so a "%20" in it is not taken for a place marker. It must begin with
    // "/", as nothing separates it from the port.
    return QUrl(QStringLiteral("https://%1:%2%3").arg(host).arg(m_port).arg(path));
}

QSslConfiguration LoopbackHttpsServer::clientConfiguration() const
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setCaCertificates({m_certificate});
    return configuration;
}

QStringList LoopbackHttpsServer::requests() const
{
    const QMutexLocker lock(&m_mutex);
    return m_requests;
}

// Records the path before looking it up, so unknown paths show in requests() too. Returns a copy,
// so the lock is not held while the answer is written.
LoopbackHttpsServer::Response LoopbackHttpsServer::respondTo(const QString &path)
{
    const QMutexLocker lock(&m_mutex);
    m_requests << path;
    const auto found = m_responses.constFind(path);
    return found != m_responses.constEnd() ? *found : Response{404, "not here", {}, -1, -1};
}
