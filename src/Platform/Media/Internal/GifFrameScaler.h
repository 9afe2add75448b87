#pragma once

// Private to Platform/Media: include only from this layer's .cpp files (pulls in FFmpeg).

#include "Platform/Media/Internal/FfmpegHandles.h"

#include <QSize>

namespace Ffmpeg {

/// Turns decoded video pictures into the upright BGRA pictures of a GIF: scaled with swscale's Lanczos
/// filter (read with the picture's own matrix and range), then turned and mirrored as the track's display
/// matrix says. One thread at a time; keeps its scaler between calls. Throws MediaError (stage filter).
class GifFrameScaler {
public:
    /// `uprightSize`: the size of the pictures made (after turning); `rotationDegrees` one of 0, 90, 180, 270
    /// clockwise, `mirrored` as the track says.
    GifFrameScaler(QSize uprightSize, int rotationDegrees, bool mirrored);

    /// A new BGRA picture of the upright size showing `frame`; its pts is left to the caller.
    FramePtr scale(const AVFrame *frame);

private:
    QSize m_uprightSize;
    int m_rotation;
    bool m_mirrored;
    SwsPtr m_scaler;
};

} // namespace Ffmpeg
