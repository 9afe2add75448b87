#pragma once

#include "Engine/Job.h"

#include <QString>

class CancelToken;

/// Copies the first video track of a file, as stored (no decoding, no encoding), into a new MPEG-4 file
/// without any sound. Stateless; any worker thread.
class VideoMuter {
public:
    /// Writes `outputPath` (an old file there is removed first). Throws ToolError "This file has no video to
    /// keep.", "Couldn't set up the mute." or "Couldn't finish the muted video." (with FFmpeg's text as
    /// detail), Cancelled when `cancel` fires; a file that cannot be read or removed fails unchanged.
    void mute(const QString &sourcePath, const QString &outputPath, const ProgressCallback &progress,
              const CancelToken &cancel) const;
};
