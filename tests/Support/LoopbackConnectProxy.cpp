/*
 * Accepts local connections, reads each client's CONNECT request, and opens a second socket to the
 * target, after which bytes are copied both ways. The sockets and their handlers belong to the
 * listener, which is built through ServerThread, while the owner keeps the port and the list of
 * targets. That list is filled by the handlers and read by the test, so both sides take the mutex.
 */
#include "Support/LoopbackConnectProxy.h"

#include "Support/ServerThread.h"

#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>

/// The listening socket and its tunnels, all on the proxy's thread.
class LoopbackConnectProxy::Listener : public QTcpServer {
public:
    explicit Listener(LoopbackConnectProxy &owner) : m_owner(owner)
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *client = nextPendingConnection())
                accept(client);
        });
    }

private:
    void accept(QTcpSocket *client)
    {
        // Kept between readyRead signals, because the request head may arrive in several pieces;
        // nothing is opened until its blank line is there.
        auto request = std::make_shared<QByteArray>();
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        connect(client, &QTcpSocket::readyRead, client, [this, client, request] {
            if (client->property("tunnel").isValid())
                return; // the tunnel's own connection forwards what arrives
            request->append(client->readAll());
            const qsizetype end = request->indexOf("\r\n\r\n");
            if (end >= 0)
                open(client, request->left(end), request->mid(end + 4));
        });
    }

    // "CONNECT host:port HTTP/1.1": connect to the target, answer 200, then copy both ways.
    void open(QTcpSocket *client, const QByteArray &head, const QByteArray &early)
    {
        const QByteArrayList line = head.left(head.indexOf("\r\n")).split(' ');
        const QByteArray target = line.value(1);
        // The last colon separates the port, so an IPv6 target such as [::1]:443 splits at index
        // 5. A missing colon or an empty host is refused.
        const qsizetype colon = target.lastIndexOf(':');
        if (line.value(0) != "CONNECT" || colon <= 0) {
            client->write("HTTP/1.1 405 Only CONNECT\r\nContent-Length: 0\r\n\r\n");
            client->disconnectFromHost();
            return;
        }
        // Noted before connecting, so a target that cannot be reached is listed too.
        m_owner.record(QString::fromLatin1(target));
        client->setProperty("tunnel", true);
        // As a child of the client socket, it is deleted together with it.
        auto *server = new QTcpSocket(client);
        connect(server, &QTcpSocket::connected, client, [client, server, early] {
            client->write("HTTP/1.1 200 Connection established\r\n\r\n");
            if (!early.isEmpty())
                server->write(early);
            server->write(client->readAll());
        });
        connect(client, &QTcpSocket::readyRead, server, [client, server] { server->write(client->readAll()); });
        connect(server, &QTcpSocket::readyRead, client, [client, server] { client->write(server->readAll()); });
        connect(server, &QTcpSocket::disconnected, client, [client] { client->disconnectFromHost(); });
        connect(client, &QTcpSocket::disconnected, server, [server] { server->disconnectFromHost(); });
        server->connectToHost(QString::fromLatin1(target.left(colon)), target.mid(colon + 1).toUShort());
    }

    LoopbackConnectProxy &m_owner;
};

LoopbackConnectProxy::LoopbackConnectProxy()
{
    m_thread = std::make_unique<ServerThread>([this]() -> std::unique_ptr<QObject> {
        auto listener = std::make_unique<Listener>(*this);
        // No port is given, so the system picks a free one, which is read back below. On failure
        // m_port stays 0 and isReady is false.
        if (!listener->listen(QHostAddress::LocalHost)) {
            ADD_FAILURE() << "the proxy cannot listen: " << listener->errorString().toStdString();
            return nullptr;
        }
        m_port = listener->serverPort();
        return listener;
    });
}

// Defined here, where ServerThread is a complete type, as unique_ptr needs. m_thread is the last
// member and so is destroyed first, while the mutex and list its handlers use still exist.
LoopbackConnectProxy::~LoopbackConnectProxy() = default;

QString LoopbackConnectProxy::address() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

QStringList LoopbackConnectProxy::tunnels() const
{
    const QMutexLocker lock(&m_mutex);
    return m_tunnels;
}

void LoopbackConnectProxy::record(const QString &target)
{
    const QMutexLocker lock(&m_mutex);
    m_tunnels << target;
}
