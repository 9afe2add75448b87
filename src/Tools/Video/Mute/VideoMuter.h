#pragma once

#include "Engine/Job.h"

#include <QString>

class CancelToken;

/// Copies the first video track of a file, as stored (no decoding, no encoding), into a new MPEG-4 file
/// without any sound. Stateless; any worker thread.
class VideoMuter {
public:
    /// Writes `outputPath` (an old file there is removed first). Throws ToolError "This file has no video to
    /// keep.", "Pellovane couldn't read this video." (the media layer's error as its cause), "Couldn't set up
    /// the mute." or "Couldn't finish the muted video." (with FFmpeg's text as detail), Cancelled when
    /// `cancel` fires; an old output that cannot be removed fails with its FileSystemError.
    void mute(const QString &sourcePath, const QString &outputPath, const ProgressCallback &progress,
              const CancelToken &cancel) const;
};
