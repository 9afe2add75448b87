#pragma once

// Private to Platform/Media: include only from this layer's .cpp files (pulls in FFmpeg).

#include "Platform/Media/MediaTrack.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <QColor>

#include <array>

namespace Ffmpeg {

/// How RGB becomes Y'CbCr samples in one picture: the matrix's luma weights, the range and the bit depth.
/// A plain value; any thread.
struct YuvEncoding {
    AVColorSpace matrix = AVCOL_SPC_BT709;
    bool fullRange = false;
    int bitDepth = 8;

    /// The encoding a picture tagged `tags` in `format` (yuv420p or yuv420p10le) is read with. An absent
    /// matrix means BT.709, the matrix of every HD picture; absent range means limited.
    static YuvEncoding of(const ColorTags &tags, AVPixelFormat format);

    /// The Y, Cb and Cr samples of an RGB colour whose components (0…1) are premultiplied by `alpha`,
    /// themselves premultiplied: blending them is `sample = value + (1 − alpha) × background`.
    std::array<double, 3> premultiplied(double red, double green, double blue, double alpha) const;
    /// The samples of an opaque colour, rounded.
    std::array<int, 3> samples(const QColor &color) const;
};

/// The matrix a frame's pixels were encoded with: its own tag, or `fallback` when it has none.
AVColorSpace matrixOf(const AVFrame *frame, AVColorSpace fallback);

} // namespace Ffmpeg
