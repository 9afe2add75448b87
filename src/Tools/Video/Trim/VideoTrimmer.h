#pragma once

#include "Engine/Job.h"
#include "Tools/Video/Trim/TrimOptions.h"

#include <QList>
#include <QString>

class CancelToken;
struct MediaTimeRange;

/// Cuts a video down to its kept ranges. One range starting on a key frame (or at the very start) is
/// copied as stored; anything else is laid into a composition and re-encoded so that every cut is exact.
/// Stateless; every call opens what it needs. Any worker thread.
class VideoTrimmer {
public:
    enum class Mode { passthrough, reencode };

    /// The sentence the trim screen shows for a mode.
    static QString sentence(Mode mode);

    /// How `keptRanges` of the file at `path` will be trimmed. Never fails: a key-frame scan that fails
    /// counts as finding none. Blocking (reads packets up to just past the range's start).
    static Mode mode(const QList<TimeRange> &keptRanges, const QString &path);

    /// The presentation times (seconds) of the first video track's key frames in stored order, up to and
    /// including the first one read whose time is past `limit`. Empty when there is no video track. Throws
    /// MediaError when the file cannot be opened or read.
    static QList<double> keyframeTimes(const QString &path, double limit);

    /// Writes the trimmed movie to `outputPath` (an old file there is removed first). Throws ToolError with
    /// the trim's sentences, Cancelled when `cancel` fires, and passes other failures (a file that cannot be
    /// read or removed) on unchanged.
    void trim(const QString &sourcePath, const QString &outputPath, const QList<TimeRange> &keptRanges, Mode mode,
              const ProgressCallback &progress, const CancelToken &cancel) const;

private:
    void exportPassthrough(const QString &sourcePath, const QString &outputPath, const TimeRange &range,
                           const ProgressCallback &progress, const CancelToken &cancel) const;
    void exportComposition(const QString &sourcePath, const QString &outputPath, const QList<TimeRange> &keptRanges,
                           const ProgressCallback &progress, const CancelToken &cancel) const;
    static MediaTimeRange cmRange(const TimeRange &range);
};
