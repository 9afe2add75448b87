#pragma once

// Private to Platform/Media: include only from this layer's .cpp files (pulls in FFmpeg). Small operations on
// 4:2:0 planar frames (yuv420p and yuv420p10le), the formats the composed export works in.

#include "Platform/Media/Internal/FfmpegHandles.h"

#include <QRect>
#include <QSize>

#include <array>

namespace Ffmpeg {

/// Whether `format` is one of the 4:2:0 planar formats handled here.
bool isPlanar420(AVPixelFormat format);

/// A new frame of `format` and `size` with uninitialised samples. Throws std::bad_alloc.
FramePtr allocatePlanar(AVPixelFormat format, QSize size);

/// A new reference to `frame`'s pixels: format, size and planes only (no timing, colour or side data).
/// Throws std::bad_alloc.
FramePtr pixelsOf(const AVFrame *frame);

/// Fills `rect` (luma pixels; left and top even) of `frame` with the samples `yuv`.
void fillPlanar(AVFrame *frame, const QRect &rect, const std::array<int, 3> &yuv);

/// Copies `from` (luma pixels of `source`; left and top even) to `to` in `target`, same size and format.
void copyPlanar(const AVFrame *source, const QRect &from, AVFrame *target, QPoint to);

/// The plane pointers of `frame` moved to luma pixel `at` (even x and y), for a scaler working on part of it.
std::array<uint8_t *, 3> planesAt(const AVFrame *frame, QPoint at);

} // namespace Ffmpeg
