#pragma once

#include <QFuture>
#include <QImage>
#include <QString>
#include <QUrl>

#include <optional>

/// File thumbnails for the views, kept in memory by file and size bucket (at most 400, the least recently
/// used leaving first). Views ask `cached` first and start `image` when it has nothing.
/// GUI thread only: lookups and stores happen there; the thumbnail itself is made on a worker thread.
namespace ThumbnailCache {

/// The size bucket of a requested size (points, the side of the square box): below 80 → 64, below 400 →
/// 320, otherwise (and for a size that is not a number) → 1200.
int bucket(double size);
/// The store key: the bucket, "|", then the URL's full encoded form ("320|file:///…").
QString key(const QUrl &url, double size);

/// The stored thumbnail for the URL in the size's bucket, or nothing (always nothing without a URL).
std::optional<QImage> cached(const std::optional<QUrl> &url, double size);

/// The thumbnail for `url` at `size` points (made at twice that in pixels). A stored one of the same bucket
/// is returned at once, so the first thumbnail made for a bucket serves every size in it. A file that does
/// not exist gives nothing without any work; a failure is not remembered, so the next request tries again.
/// The future finishes on the GUI thread after the result is stored; it is never cancelled.
QFuture<std::optional<QImage>> image(const QUrl &url, double size);

/// Empties the store (tests).
void clear();

} // namespace ThumbnailCache
