/*
 * Fetches one file over HTTPS into a new local file, following redirects itself so that each
 * address passes the host check before it is requested. The body goes from the fetch through a
 * sink straight to the file, under a size limit and a minimum rate set in the fetch options.
 * Network errors become one ToolError, disk errors a FileSystemError.
 */
#include "Tools/Speech/WhisperDownloader.h"

#include "Engine/FileSystemError.h"
#include "Engine/NetworkPolicy.h"
#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Net/HttpsFetch.h"
#include "Platform/Net/NetError.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

// A published model is one or two hops from its address; a longer chain goes nowhere.
constexpr int kMaxRedirects = 10;
// Below this rate for the low-speed time a download is given up: a byte every 29 s is no download.
constexpr qint64 kMinimumBytesPerSecond = 1024;

QString unfinished()
{
    return QStringLiteral("The speech model download didn't finish.");
}

} // namespace

WhisperDownloader::WhisperDownloader() = default;

WhisperDownloader::WhisperDownloader(QStringList allowedHosts, QString certificateAuthorities,
                                     std::chrono::seconds lowSpeedTime)
    : m_allowedHosts(std::move(allowedHosts)), m_certificateAuthorities(std::move(certificateAuthorities)),
      m_lowSpeedTime(lowSpeedTime)
{
}

void WhisperDownloader::download(const QUrl &url, qint64 expectedBytes, const QString &destination,
                                 const Progress &progress, const CancelToken &cancel) const
{
    // A list given to the constructor replaces the policy's hosts, even when it is empty.
    const QStringList hosts = m_allowedHosts.value_or(NetworkPolicy::allowedHosts());
    NetworkPolicy::require(url, hosts);
    cancel.throwIfCancelled();

    QFile file(destination);
    // NewOnly makes the open fail when the destination already exists, so no file is overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw FileSystemError(QStringLiteral("create download file"), destination, file.errorString());
    // A short write, as on a full disk, counts as a failure.
    const HttpsFetch::Sink sink = [&file, &destination](QByteArrayView bytes) {
        if (file.write(bytes.data(), bytes.size()) != bytes.size())
            throw FileSystemError(QStringLiteral("write download file"), destination, file.errorString());
    };
    HttpsFetch::Options options;
    options.certificateAuthorities = m_certificateAuthorities;
    options.maxBodyBytes = expectedBytes;
    options.lowSpeedBytesPerSecond = kMinimumBytesPerSecond;
    options.lowSpeedTime = m_lowSpeedTime;

    QUrl next = url;
    for (int hop = 0;; ++hop) {
        HttpsFetch::Answer answer;
        try {
            answer = HttpsFetch::get(next, options, sink, progress, cancel);
        } catch (const NetError &error) {
            throw ToolError(unfinished(), error);
        }
        if (!answer.redirect)
            break;
        // Hop 0 is the first address, so ten redirects are followed with eleven requests, and an
        // eleventh redirect fails.
        if (hop >= kMaxRedirects)
            throw ToolError(unfinished(), u"more than %1 redirects"_s.arg(kMaxRedirects));
        // Every hop passes the same gate as the first address, before it is asked.
        next = *answer.redirect;
        NetworkPolicy::require(next, hosts);
    }
    // QFile buffers writes, so a disk error for the last bytes may not show until here.
    if (!file.flush())
        throw FileSystemError(QStringLiteral("write download file"), destination, file.errorString());
}
