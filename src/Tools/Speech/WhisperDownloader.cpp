#include "Tools/Speech/WhisperDownloader.h"

#include "Engine/FileSystemError.h"
#include "Engine/NetworkPolicy.h"
#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int kCancelPollMilliseconds = 50;

QString unfinished()
{
    return QStringLiteral("The language model download didn't finish.");
}

} // namespace

WhisperDownloader::WhisperDownloader() = default;

WhisperDownloader::WhisperDownloader(QStringList allowedHosts, QSslConfiguration tls,
                                     std::chrono::milliseconds stallTimeout)
    : m_allowedHosts(std::move(allowedHosts)), m_tls(std::move(tls)), m_stallTimeout(stallTimeout)
{
}

void WhisperDownloader::download(const QUrl &url, const QString &destination, const Progress &progress,
                                 const CancelToken &cancel) const
{
    const QStringList hosts = m_allowedHosts.value_or(NetworkPolicy::allowedHosts());
    QNetworkRequest request = NetworkPolicy::checkedRequest(url, hosts);
    if (m_tls)
        request.setSslConfiguration(*m_tls);
    // A server that stops sending would otherwise keep the download waiting for ever.
    request.setTransferTimeout(int(m_stallTimeout.count()));
    cancel.throwIfCancelled();

    QFile file(destination);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw FileSystemError(QStringLiteral("create download file"), destination, file.errorString());

    QNetworkAccessManager manager;
    // The reply belongs to the manager; this owner only makes sure it goes first.
    const std::unique_ptr<QNetworkReply> reply(manager.get(request));
    std::optional<ToolError> refused;
    std::optional<FileSystemError> writeFailure;

    NetworkPolicy::guardRedirects(reply.get(), hosts, [&refused](const ToolError &refusal) { refused = refusal; });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [&] {
        const QByteArray chunk = reply->readAll();
        if (file.write(chunk) != chunk.size()) {
            writeFailure.emplace(QStringLiteral("write download file"), destination, file.errorString());
            reply->abort();
        }
    });
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(),
                     [&progress](qint64 received, qint64 total) {
                         if (progress)
                             progress(total >= 1 ? std::optional<double>(double(received) / double(total))
                                                 : std::nullopt);
                     });
    QTimer cancelPoll;
    QObject::connect(&cancelPoll, &QTimer::timeout, reply.get(), [&] {
        if (cancel.isCancelled())
            reply->abort();
    });
    cancelPoll.start(kCancelPollMilliseconds);

    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    cancelPoll.stop();

    if (refused)
        throw *refused;
    if (writeFailure)
        throw *writeFailure;
    if (cancel.isCancelled())
        throw Cancelled();
    // Neither the token nor a write failure aborted it, so only the transfer timeout did.
    if (reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError)
        throw ToolError(unfinished(), u"received nothing for %1 ms after %2 bytes"_s.arg(m_stallTimeout.count())
                                          .arg(file.size()));
    const QByteArray rest = reply->readAll();
    if (file.write(rest) != rest.size() || !file.flush())
        throw FileSystemError(QStringLiteral("write download file"), destination, file.errorString());

    // A connection closed early ends short of the announced size (Qt may or may not call that an error). A
    // compressed body announces its compressed size; the caller's digest test still judges it.
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    if (announced.isValid() && !reply->hasRawHeader("Content-Encoding") && file.size() < announced.toLongLong()) {
        const QString reason = reply->error() == QNetworkReply::NoError ? QString() : u": "_s + reply->errorString();
        throw ToolError(unfinished(),
                        u"received %1 of %2 bytes%3"_s.arg(file.size()).arg(announced.toLongLong()).arg(reason));
    }
    if (reply->error() != QNetworkReply::NoError)
        throw ToolError(unfinished(), Error(QStringLiteral("download"), url.toString(),
                                            QStringLiteral("download speech model"), reply->errorString()));
}
