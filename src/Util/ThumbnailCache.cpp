/*
 * Serves thumbnails from memory, or starts a load on the pool and stores its picture when it
 * arrives. Lookup, load and store share one key, so a change to it must reach all three.
 */
#include "Util/ThumbnailCache.h"

#include "Util/Thumbnailer.h"

#include <QFileInfo>

#include <cmath>

ThumbnailCache::ThumbnailCache(QThreadPool &pool, int capacity) : m_images(capacity), m_loads(pool) {}

int ThumbnailCache::bucket(double size)
{
    if (size < 80)
        return 64;
    if (size < 400)
        return 320;
    return 1200; // also NaN, which compares false above
}

QString ThumbnailCache::key(const QUrl &url, double size)
{
    return QString::number(bucket(size)) + QLatin1Char('|') + url.toString(QUrl::FullyEncoded);
}

std::optional<QImage> ThumbnailCache::cached(const std::optional<QUrl> &url, double size) const
{
    if (!url)
        return std::nullopt;
    if (const QImage *image = m_images.object(key(*url, size)))
        return *image;
    return std::nullopt;
}

QFuture<std::optional<QImage>> ThumbnailCache::image(const QUrl &url, double size)
{
    using Result = std::optional<QImage>;
    if (Result hit = cached(url, size))
        return QtFuture::makeReadyFuture(hit);
    const QString path = url.toLocalFile();
    if (!url.isLocalFile() || !QFileInfo(path).isFile())
        return QtFuture::makeReadyFuture(Result());

    // The pixels follow the requested size, not the bucket: 100 points are made at 200 pixels yet
    // stored under 320. NaN takes its bucket, 1200, giving 2400 pixels.
    const double side = std::isfinite(size) ? size : double(bucket(size));
    const int pixels = std::max(1, int(std::lround(side * 2)));
    const QString storeKey = key(url, size);
    // The worker's function copies path and pixels and touches no member of the cache.
    return m_loads.start<QImage>(
        storeKey, [path, pixels](const CancelToken &cancel) { return Thumbnailer::thumbnail(path, pixels, cancel); },
        [this, storeKey](const QImage &image) { m_images.insert(storeKey, new QImage(image)); });
}
