#pragma once

#include "Util/CacheLoads.h"

#include <QCache>
#include <QFuture>
#include <QImage>
#include <QString>
#include <QUrl>

#include <optional>


/// File thumbnails for the views, kept in memory by file and size bucket (at most `capacity`, the least
/// recently used leaving first). Views ask `cached` first and start `image` when it has nothing; a view that
/// goes away (or changes its file) cancels the future it got, which stops the load.
/// GUI thread only: lookups and stores happen there; thumbnails are made on the pool given, which must
/// outlive the cache. Going away cancels the loads still running without waiting for them.
class ThumbnailCache {
public:
    static constexpr int defaultCapacity = 400;

    explicit ThumbnailCache(QThreadPool &pool, int capacity = defaultCapacity);

    /// The size bucket of a requested size (points, the side of the square box): below 80 → 64, below 400 →
    /// 320, otherwise (and for a size that is not a number) → 1200.
    static int bucket(double size);
    /// The store key: the bucket, "|", then the URL's full encoded form ("320|file:///…").
    static QString key(const QUrl &url, double size);

    /// The stored thumbnail for the URL in the size's bucket, or nothing (always nothing without a URL).
    std::optional<QImage> cached(const std::optional<QUrl> &url, double size) const;

    /// The thumbnail for `url` at `size` points (made at twice that in pixels). A stored one of the same
    /// bucket is returned at once, so the first thumbnail made for a bucket serves every size in it. A file
    /// that does not exist gives nothing without any work; a failure is not remembered, so the next request
    /// tries again. Requests of one bucket made while its thumbnail is being made share that one decode (at
    /// the size of the request that started it). The future finishes on the GUI thread after the result is
    /// stored; cancelling it drops the request (the future then finishes cancelled), and the load stops once
    /// no request waits for it.
    QFuture<std::optional<QImage>> image(const QUrl &url, double size);

    /// Cancels every load in progress (their futures finish cancelled).
    void cancelAll() { m_loads.cancelAll(); }

private:
    QCache<QString, QImage> m_images; // each thumbnail costs 1
    CacheLoads m_loads;               // last, so it goes first: no load stores into a store that is gone
};
