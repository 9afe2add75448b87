#pragma once

// Private to Platform/Media: include only from this layer's .cpp files (pulls in FFmpeg).

#include "Platform/Media/Internal/FfmpegHandles.h"
#include "Platform/Media/Internal/YuvEncoding.h"

#include <QImage>
#include <QSize>

namespace Ffmpeg {

/// Converts between the 4:2:0 pictures of a composed export and the RGB pictures the painted path draws,
/// with the matrix and range each side is encoded with (swscale's own default would be BT.601 whatever the
/// tags say). One thread at a time; keeps its scaler between calls. Throws MediaError (stage filter).
class PictureConverter {
public:
    /// `frame` (any YUV format FFmpeg knows) as RGB, read with its own matrix and range; a frame with no
    /// matrix tag is read with `fallback`, the matrix its pixels will be written with when they go through
    /// unchanged, so that painted and unpainted frames of one export agree.
    QImage toImage(const AVFrame *frame, AVColorSpace fallback);

    /// `image` scaled to `size` in `format` (yuv420p or yuv420p10le), encoded as `encoding` says.
    FramePtr toPlanar(const QImage &image, AVPixelFormat format, QSize size, const YuvEncoding &encoding);

private:
    SwsPtr m_reader;
    SwsPtr m_writer;
};

} // namespace Ffmpeg
