#include "Util/ThumbnailCache.h"

#include "Platform/Core/CancelToken.h"
#include "Util/Thumbnailer.h"

#include <QCache>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPromise>
#include <QThreadPool>

#include <cmath>
#include <memory>

namespace ThumbnailCache {

namespace {

QCache<QString, QImage> &store()
{
    static QCache<QString, QImage> images(400); // each thumbnail costs 1
    return images;
}

} // namespace

int bucket(double size)
{
    if (size < 80)
        return 64;
    if (size < 400)
        return 320;
    return 1200; // also NaN, which compares false above
}

QString key(const QUrl &url, double size)
{
    return QString::number(bucket(size)) + QLatin1Char('|') + url.toString(QUrl::FullyEncoded);
}

std::optional<QImage> cached(const std::optional<QUrl> &url, double size)
{
    if (!url)
        return std::nullopt;
    if (const QImage *image = store().object(key(*url, size)))
        return *image;
    return std::nullopt;
}

QFuture<std::optional<QImage>> image(const QUrl &url, double size)
{
    using Result = std::optional<QImage>;
    if (Result hit = cached(url, size))
        return QtFuture::makeReadyFuture(hit);
    const QString path = url.toLocalFile();
    if (!url.isLocalFile() || !QFileInfo(path).isFile())
        return QtFuture::makeReadyFuture(Result());

    const double side = std::isfinite(size) ? size : double(bucket(size));
    const int pixels = std::max(1, int(std::lround(side * 2)));
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> made = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, path, pixels] {
        Result result;
        try {
            result = Thumbnailer::thumbnail(path, pixels, CancelToken::none());
        } catch (const std::exception &) {
        }
        promise->addResult(result);
        promise->finish();
    });
    const QString storeKey = key(url, size);
    return made.then(QCoreApplication::instance(), [storeKey](Result result) {
        if (result)
            store().insert(storeKey, new QImage(*result));
        return result;
    });
}

void clear()
{
    store().clear();
}

} // namespace ThumbnailCache
