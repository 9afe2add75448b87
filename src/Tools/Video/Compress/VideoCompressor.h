#pragma once

#include "Engine/Job.h"
#include "Tools/Video/Compress/VideoCodec.h"

#include <QString>

class CancelToken;

/// Re-encodes one video into an MPEG-4 file at a given video bitrate with H.264 or HEVC, and its first audio
/// track as AAC-LC stereo 44.1 kHz at 128 kbit/s. HLG and PQ sources are tone-mapped to SDR Rec. 709 and
/// drawn upright; other sources keep their colour tags (BT.709 when any is missing) and their rotation.
/// Stateless; the calling worker thread.
class VideoCompressor {
public:
    /// The audio bitrate written.
    static constexpr qint64 audioBitrate = 128'000;

    /// Writes `destinationPath`, replacing a file there. Progress at most 0.99 until the file is complete,
    /// then exactly 1. Throws ToolError "This file has no video to compress.", "Couldn't read this video.",
    /// "Couldn't set up the compressor.", "Couldn't write the compressed video." or "Couldn't finish the
    /// compressed video." (with the media layer's error), Cancelled when `cancel` fires (no output is left
    /// then, nor after a failure); an old file that cannot be removed fails with its FileSystemError.
    void encode(const QString &sourcePath, const QString &destinationPath, qint64 videoBitrate,
                Compress::VideoCodec codec, const ProgressCallback &progress, const CancelToken &cancel) const;
};
