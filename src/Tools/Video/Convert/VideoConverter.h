#pragma once

#include "Engine/Job.h"
#include "Tools/Video/Convert/ConvertVideoOptions.h"

#include <QString>

class CancelToken;

/// The convert tool's engine: a rewrap (streams copied as stored into MP4 or MOV, timestamps rebased) when
/// the codec is "Same as source", otherwise a re-encode as H.264, HEVC (Main10 when an HDR source keeps its
/// HDR) or ProRes 422 in MOV, with the sound as AAC-LC stereo 44.1 kHz at 160 kbit/s. An HDR source whose
/// HDR is not kept is tone-mapped to SDR Rec. 709 and drawn upright; otherwise pictures keep their colour
/// tags (BT.709 when any is missing) and their rotation. Stateless; the calling worker thread.
class VideoConverter {
public:
    /// The audio bitrate of a re-encode.
    static constexpr qint64 audioBitrate = 160'000;

    /// Writes `destinationPath` (nothing may exist there); `videoBitrate` counts only for H.264 and HEVC.
    /// Progress at most 0.99 until the file is complete, then exactly 1. Throws ToolError "This file has no
    /// video to convert.", "Couldn't read this video.", "Couldn't set up the conversion." (also when the
    /// installed HEVC encoder has no 10-bit support), "Couldn't write the converted video.", "Couldn't finish
    /// the converted video." (re-encode) or "Couldn't convert this video." (rewrap, also when the container
    /// refuses a stream), each with the media layer's error; Cancelled when `cancel` fires. A failed or
    /// cancelled conversion leaves no output.
    void convert(const QString &sourcePath, const QString &destinationPath, const ConvertVideoOptions &options,
                 qint64 videoBitrate, const ProgressCallback &progress, const CancelToken &cancel) const;

private:
    void rewrap(const QString &sourcePath, const QString &destinationPath, const ConvertVideoOptions &options,
                const ProgressCallback &progress, const CancelToken &cancel) const;
    void reencode(const QString &sourcePath, const QString &destinationPath, const ConvertVideoOptions &options,
                  qint64 videoBitrate, const ProgressCallback &progress, const CancelToken &cancel) const;
};
