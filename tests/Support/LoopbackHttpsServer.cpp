#include "Support/LoopbackHttpsServer.h"

#include "Support/ExternalTools.h"

#include <QDir>
#include <QFile>
#include <QSslSocket>

#include <gtest/gtest.h>

#include <memory>

#include <unistd.h>

LoopbackHttpsServer::LoopbackHttpsServer(const QString &folder)
{
    const QString certificatePath = QDir(folder).filePath(QStringLiteral("server-cert.pem"));
    const QString keyPath = QDir(folder).filePath(QStringLiteral("server-key.pem"));
    const ExternalTools::Result made = ExternalTools::runOrFail(
        QStringLiteral("openssl"),
        {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
         QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
         QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
         QStringLiteral("-addext"), QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1"),
         QStringLiteral("-keyout"), keyPath, QStringLiteral("-out"), certificatePath});
    if (!made.ok())
        return;
    QFile certificateFile(certificatePath);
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
    m_ready = listen(QHostAddress::LocalHost);
    if (!m_ready)
        ADD_FAILURE() << "cannot listen: " << errorString().toStdString();
}

LoopbackHttpsServer::~LoopbackHttpsServer()
{
    for (const int descriptor : std::as_const(m_heldConnections)) {
        if (descriptor >= 0)
            ::close(descriptor);
    }
}

QUrl LoopbackHttpsServer::url(const QString &path, const QString &host) const
{
    return QUrl(QStringLiteral("https://%1:%2%3").arg(host).arg(serverPort()).arg(path));
}

QSslConfiguration LoopbackHttpsServer::clientConfiguration() const
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setCaCertificates({m_certificate});
    return configuration;
}

void LoopbackHttpsServer::incomingConnection(qintptr descriptor)
{
    auto *socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    socket->setLocalCertificate(m_certificate);
    socket->setPrivateKey(m_key);
    auto received = std::make_shared<QByteArray>();
    connect(socket, &QSslSocket::readyRead, socket, [this, socket, received] {
        received->append(socket->readAll());
        if (received->contains("\r\n\r\n")) {
            answer(socket, *received);
            received->clear();
        }
    });
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    socket->startServerEncryption();
}

void LoopbackHttpsServer::answer(QSslSocket *socket, const QByteArray &request)
{
    const QByteArrayList requestLine = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = requestLine.size() > 1 ? QString::fromUtf8(requestLine[1]) : QString();
    m_requests << path;

    const auto found = m_responses.constFind(path);
    const Response response = found != m_responses.constEnd() ? *found : Response{404, "not here", {}, -1, -1};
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
    if (response.cutShortAfter >= 0) {
        socket->write(response.body.left(response.cutShortAfter));
        socket->disconnectFromHost();
        return;
    }
    if (response.stallAfter >= 0) {
        socket->write(response.body.left(response.stallAfter));
        return;
    }
    if (response.chunked) {
        // Chunks of an odd size, so chunk and read boundaries fall anywhere.
        constexpr qsizetype kChunk = 4099;
        for (qsizetype at = 0; at < response.body.size(); at += kChunk) {
            const QByteArray chunk = response.body.mid(at, kChunk);
            socket->write(QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n");
        }
        socket->write("0\r\n\r\n");
        return;
    }
    socket->write(response.body);
    if (response.closeDelimited) {
        // Ending the socket sends the end of the TLS session; the second descriptor keeps the connection open.
        m_heldConnections << ::dup(int(socket->socketDescriptor()));
        socket->disconnectFromHost();
    }
}
