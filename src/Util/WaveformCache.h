#pragma once

#include <QFuture>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

class CancelToken;

/// The sound of audio and video files as 120 peak levels from 0 to 1 (the loudest exactly 1, all 0 for a
/// silent file), kept in memory by file for the whole run. Views ask `cached` first and start `load` when it
/// has nothing. `cached`, `load` and the store: GUI thread only; the file is read on a worker thread.
namespace WaveformCache {

constexpr int levelCount = 120;
/// Sample values (all channels together) that make one peak.
constexpr int windowSize = 2048;

/// The stored levels of `url`, or nothing.
std::optional<QList<float>> cached(const QUrl &url);

/// The levels of `url`: the stored ones at once, otherwise read on a worker thread and stored (when there
/// are any) before the future finishes on the GUI thread. A missing file, or one without a readable sound
/// track, gives nothing and nothing is stored. Concurrent loads of one file each read it; the last stores.
QFuture<std::optional<QList<float>>> load(const QUrl &url);

/// Reads the first audio track of `path` as 16-bit samples at its own rate and channels, takes the largest
/// magnitude of every window of `windowSize` values (−32768 counts as 32767) over 32767, and reduces the
/// peaks to `count` levels. Nothing when the file has no audio track, reading fails or gives no samples.
/// Blocking, any worker thread; throws only Cancelled.
std::optional<QList<float>> readPeaks(const QString &path, int count, const CancelToken &cancel);

/// Reduces `peaks` to `count` buckets (bucket i covers peaks n·i/c up to n·(i+1)/c, at least one), each the
/// largest peak in it, then divides by the largest bucket when that is above 0. Empty for no peaks or a
/// count of 0 or less.
QList<float> reduce(const QList<float> &peaks, int count);

/// Empties the store (tests).
void clear();

} // namespace WaveformCache
