#include "Tools/Speech/WhisperDownloader.h"

#include "Engine/FileSystemError.h"
#include "Engine/NetworkPolicy.h"
#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Tools/Speech/HttpsGet.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

// A published model is one or two hops from its address; a longer chain goes nowhere.
constexpr int kMaxRedirects = 10;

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
    NetworkPolicy::require(url, hosts);
    cancel.throwIfCancelled();

    QFile file(destination);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw FileSystemError(QStringLiteral("create download file"), destination, file.errorString());

    const QSslConfiguration tls = m_tls.value_or(QSslConfiguration::defaultConfiguration());
    QUrl next = url;
    for (int hop = 0;; ++hop) {
        const HttpsGet::Answer answer = HttpsGet::get(next, tls, m_stallTimeout, file, destination, progress, cancel);
        if (!answer.redirect)
            break;
        if (hop >= kMaxRedirects)
            throw ToolError(unfinished(), u"more than %1 redirects"_s.arg(kMaxRedirects));
        // Every hop passes the same gate as the first address.
        next = *answer.redirect;
        NetworkPolicy::require(next, hosts);
    }
    if (!file.flush())
        throw FileSystemError(QStringLiteral("write download file"), destination, file.errorString());
}
