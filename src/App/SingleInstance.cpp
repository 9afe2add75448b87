#include "App/SingleInstance.h"

#include "App/InstanceMessage.h"
#include "App/OpenableFiles.h"

#include <QDir>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QtEndian>

namespace {

Q_LOGGING_CATEGORY(lcInstance, "pellovane.instance")

// How long a start waits for the running process to connect and to read its message. A process that does
// not answer within it is taken as gone.
constexpr int answerMs = 2000;

} // namespace

QString SingleInstance::defaultSocketPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
        .filePath(QStringLiteral("pellovane.sock"));
}

SingleInstance::SingleInstance(const QString &socketPath, QObject *parent)
    : QObject(parent), m_socketPath(socketPath)
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
}

bool SingleInstance::handOff(const QStringList &paths)
{
    int leftOut = 0;
    const QByteArray message = InstanceMessage::encode(paths, &leftOut);
    if (leftOut > 0)
        qCWarning(lcInstance) << "Too many files for one message;" << leftOut << "were left out.";
    return send(message);
}

bool SingleInstance::wake(const QString &requestID)
{
    return send(InstanceMessage::encodeRequest(requestID));
}

bool SingleInstance::send(const QByteArray &message)
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(answerMs))
        return false;
    socket.write(message);
    // The running process closes the connection once it has read the message.
    if (!socket.waitForBytesWritten(answerMs) && socket.bytesToWrite() > 0) {
        qCWarning(lcInstance) << "The running process did not take the message:" << socket.errorString();
        return false;
    }
    if (socket.state() != QLocalSocket::UnconnectedState && !socket.waitForDisconnected(answerMs))
        qCWarning(lcInstance) << "The running process did not confirm the message:" << socket.errorString();
    return true;
}

bool SingleInstance::isRunning() const
{
    QLocalSocket probe;
    probe.connectToServer(m_socketPath);
    if (!probe.waitForConnected(answerMs))
        return false;
    probe.abort();
    return true;
}

bool SingleInstance::listen()
{
    // Listening replaces whatever socket file is in the way, so ask first whether a process answers on it.
    if (isRunning()) {
        qCWarning(lcInstance) << "Another process already listens on" << m_socketPath;
        return false;
    }
    // Nobody answers: at most a socket file left by a process that crashed.
    QLocalServer::removeServer(m_socketPath);
    if (m_server.listen(m_socketPath))
        return true;
    qCWarning(lcInstance) << "Cannot listen on" << m_socketPath << ":" << m_server.errorString();
    return false;
}

void SingleInstance::accept()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        read(socket); // bytes may have arrived with the connection
    }
}

void SingleInstance::read(QLocalSocket *socket)
{
    if (socket->bytesAvailable() < 4)
        return;
    uchar header[4];
    socket->peek(reinterpret_cast<char *>(header), 4);
    const quint32 length = qFromBigEndian<quint32>(header);
    if (length > quint32(InstanceMessage::maxPayloadBytes)) {
        qCWarning(lcInstance) << "Dropped an oversized message of" << length << "bytes unread.";
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < qint64(4 + length))
        return;
    socket->skip(4);
    const std::optional<InstanceMessage::Request> request = InstanceMessage::decode(socket->read(length));
    socket->disconnectFromServer();
    if (!request) {
        qCWarning(lcInstance) << "Dropped a message that is not \"activate\", \"open\" or \"request\".";
        return;
    }
    if (request->requestID) {
        Q_EMIT requestWaiting(*request->requestID);
        return;
    }
    QList<QUrl> urls;
    for (const QString &path : request->paths)
        urls.append(QUrl::fromLocalFile(path));
    urls = OpenableFiles::filter(urls);
    if (urls.isEmpty())
        Q_EMIT activateRequested();
    else
        Q_EMIT openRequested(urls);
}
