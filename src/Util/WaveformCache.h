#pragma once

#include "Util/CacheLoads.h"

#include <QCache>
#include <QFuture>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

class CancelToken;

/// The sound of audio and video files as 120 peak levels from 0 to 1 (the loudest exactly 1, all 0 for a
/// silent file), kept in memory by file (at most `capacity` files, the least recently used leaving first).
/// Views ask `cached` first and start `load` when it has nothing; a view that goes away cancels the future
/// it got, which stops the read.
/// `cached`, `load` and the store: GUI thread only; files are read on the pool given, which must outlive the
/// cache. Going away cancels the reads still running without waiting for them.
class WaveformCache {
public:
    static constexpr int levelCount = 120;
    /// Sample values (all channels together) that make one peak.
    static constexpr int windowSize = 2048;
    static constexpr int defaultCapacity = 200;

    explicit WaveformCache(QThreadPool &pool, int capacity = defaultCapacity);

    /// The stored levels of `url`, or nothing.
    std::optional<QList<float>> cached(const QUrl &url) const;

    /// The levels of `url`: the stored ones at once, otherwise read on a pool thread and stored (when there
    /// are any) before the future finishes on the GUI thread. A missing file, or one without a readable
    /// sound track, gives nothing and nothing is stored. Loads of one file asked for while its read is under
    /// way share that read. Cancelling the future drops the request (it then finishes cancelled); the read
    /// stops once no request waits for it.
    QFuture<std::optional<QList<float>>> load(const QUrl &url);

    /// Cancels every read in progress (their futures finish cancelled).
    void cancelAll() { m_loads.cancelAll(); }

    /// Reads the first audio track of `path` as 16-bit samples at its own rate and channels, takes the
    /// largest magnitude of every window of `windowSize` values (−32768 counts as 32767) over 32767, and
    /// reduces the peaks to `count` levels. Nothing when the file has no audio track, reading fails (logged
    /// with the reason) or gives no samples. Blocking, any worker thread. Throws Cancelled when `cancel` fires;
    /// anything but a read failure passes unchanged.
    static std::optional<QList<float>> readPeaks(const QString &path, int count, const CancelToken &cancel);

    /// Reduces `peaks` to `count` buckets (bucket i covers peaks n·i/c up to n·(i+1)/c, at least one), each
    /// the largest peak in it, then divides by the largest bucket when that is above 0. Empty for no peaks or
    /// a count of 0 or less.
    static QList<float> reduce(const QList<float> &peaks, int count);

private:
    QCache<QUrl, QList<float>> m_levels; // each file costs 1
    CacheLoads m_loads;                  // last, so it goes first: no read stores into a store that is gone
};
