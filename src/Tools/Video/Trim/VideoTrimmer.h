#pragma once

#include "Engine/Job.h"
#include "Platform/Core/CancelToken.h"
#include "Tools/Shared/SourceMedia.h"
#include "Tools/Video/Trim/TrimOptions.h"

#include <QList>
#include <QString>

struct MediaTimeRange;

/// Cuts a video down to its kept ranges. One range starting on a key frame (or at the very start) is
/// copied as stored; anything else is laid into a composition and re-encoded so that every cut is exact.
/// Stateless; every call opens what it needs. Any worker thread.
class VideoTrimmer {
public:
    enum class Mode { passthrough, reencode };

    /// The sentence the trim screen shows for a mode.
    static QString sentence(Mode mode);

    /// How `keptRanges` of the file at `path` will be trimmed. A key-frame scan that fails counts as finding
    /// none (the re-encode reports any real damage). Blocking: seeks to the key frame at or before the range's
    /// start and reads packets to just past it. Throws only Cancelled, when `cancel` fires.
    static Mode mode(const QList<TimeRange> &keptRanges, const QString &path,
                     const CancelToken &cancel = CancelToken::none());

    /// The presentation times (seconds) of the first video track's key frames in stored order, from the key
    /// frame at or before `from` (the file's start for `from` at or below 0) up to the first packet read whose
    /// time is past `limit` (listed when it is a key frame). Empty when there is no video track. Throws MediaError when the
    /// file cannot be opened or read, Cancelled when `cancel` fires.
    static QList<double> keyframeTimes(const QString &path, double from, double limit, const CancelToken &cancel);

    /// Writes the trimmed movie to `outputPath` (an old file there is removed first). Throws ToolError with
    /// the trim's sentences ("This file has no video to trim.", "Pellovane couldn't read this video." with the
    /// media layer's error as its cause, …), Cancelled when `cancel` fires, and FileSystemError when an old
    /// output cannot be removed.
    void trim(const QString &sourcePath, const QString &outputPath, const QList<TimeRange> &keptRanges, Mode mode,
              const ProgressCallback &progress, const CancelToken &cancel) const;

private:
    void exportPassthrough(const QString &sourcePath, const QString &outputPath, const TimeRange &range,
                           const ProgressCallback &progress, const CancelToken &cancel) const;
    void exportComposition(const SourceMedia::Video &source, const QString &outputPath,
                           const QList<TimeRange> &keptRanges, const ProgressCallback &progress,
                           const CancelToken &cancel) const;
    static MediaTimeRange cmRange(const TimeRange &range);
};
