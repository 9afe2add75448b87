#pragma once

#include "Engine/Job.h"
#include "Platform/Media/Composition.h"

#include <QString>

class CancelToken;

/// Writes a copy of a video that plays `speed` times as fast: the first video track and the first audio
/// track time-scaled together, the sound keeping its pitch from 0.5× to 2× and following the speed outside
/// that band. Stateless; any worker thread.
class VideoSpeedChanger {
public:
    /// The time-scaled composition of the file's first video and audio tracks, orientation kept. Throws
    /// ToolError "This file has no video to speed up.", "Pellovane couldn't read this video." (a file that
    /// cannot be opened, states no length or holds no frame; the media layer's error as its cause) and
    /// "Couldn't set up the speed change."; Cancelled.
    static Composition composition(const QString &sourcePath, double speed, const CancelToken &cancel);

    /// Writes the movie to `outputPath` (an old file there is removed first). Throws what `composition`
    /// throws, ToolError "Couldn't finish the sped-up video." (FFmpeg's text as detail), Cancelled.
    void change(const QString &sourcePath, const QString &outputPath, double speed, const ProgressCallback &progress,
                const CancelToken &cancel) const;
};
