/*
 * These helpers treat a picture as one full-size luma plane and two chroma planes of half the
 * width and height. Filling and copying both find their start through planesAt() and then go plane
 * by plane, rounding chroma sizes up. Sample width, one or two bytes, comes from the frame's
 * format. Strides are in bytes throughout.
 */
#include "Platform/Media/Internal/PlanarFrames.h"

extern "C" {
#include <libavutil/imgutils.h>
}

#include <algorithm>
#include <cstring>
#include <new>

namespace Ffmpeg {

namespace {

int bytesPerSample(int format)
{
    return format == AV_PIX_FMT_YUV420P10LE ? 2 : 1;
}

template <typename Sample>
void fillRows(uint8_t *first, int linesize, int width, int height, int value)
{
    for (int y = 0; y < height; ++y) {
        // The stride is added while the pointer is still in bytes; on a uint16_t pointer it would
        // advance twice as far.
        auto *row = reinterpret_cast<Sample *>(first + std::ptrdiff_t(y) * linesize);
        std::fill(row, row + width, Sample(value));
    }
}

} // namespace

bool isPlanar420(AVPixelFormat format)
{
    return format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUV420P10LE;
}

FramePtr allocatePlanar(AVPixelFormat format, QSize size)
{
    FramePtr frame = makeFrame();
    if (!frame)
        throw std::bad_alloc();
    frame->format = format;
    frame->width = size.width();
    frame->height = size.height();
    // An alignment of 0 lets FFmpeg choose one that suits the CPU, so rows may be longer than the
    // picture is wide.
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        throw std::bad_alloc();
    return frame;
}

FramePtr pixelsOf(const AVFrame *frame)
{
    FramePtr view = makeFrame();
    if (!view)
        throw std::bad_alloc();
    view->format = frame->format;
    view->width = frame->width;
    view->height = frame->height;
    // Each buffer gets a reference of its own, which keeps the pixels alive after the source frame
    // is gone. If one fails, the view releases those already taken.
    for (int i = 0; i < AV_NUM_DATA_POINTERS && frame->buf[i]; ++i) {
        view->buf[i] = av_buffer_ref(frame->buf[i]);
        if (!view->buf[i])
            throw std::bad_alloc();
    }
    // Pointers are copied as they stand, so both frames show the same memory. Timestamps and
    // colour tags are not carried over.
    std::copy(std::begin(frame->data), std::end(frame->data), std::begin(view->data));
    std::copy(std::begin(frame->linesize), std::end(frame->linesize), std::begin(view->linesize));
    return view;
}

std::array<uint8_t *, 3> planesAt(const AVFrame *frame, QPoint at)
{
    const int bytes = bytesPerSample(frame->format);
    // Odd coordinates round down to the pixel where a chroma sample starts. For (5, 3) in 10-bit,
    // that is (4, 2): luma begins 2 rows and 8 bytes in, chroma 1 row and 4 bytes in.
    const int x = at.x() & ~1;
    const int y = at.y() & ~1;
    return {frame->data[0] + std::ptrdiff_t(y) * frame->linesize[0] + x * bytes,
            frame->data[1] + std::ptrdiff_t(y / 2) * frame->linesize[1] + (x / 2) * bytes,
            frame->data[2] + std::ptrdiff_t(y / 2) * frame->linesize[2] + (x / 2) * bytes};
}

void fillPlanar(AVFrame *frame, const QRect &rect, const std::array<int, 3> &yuv)
{
    // Clipping keeps the fill inside the planes when the rectangle reaches past the frame.
    const QRect clipped = rect.intersected(QRect(0, 0, frame->width, frame->height));
    if (clipped.isEmpty())
        return;
    const std::array<uint8_t *, 3> planes = planesAt(frame, clipped.topLeft());
    for (int plane = 0; plane < 3; ++plane) {
        // Rounding up gives an odd last column its chroma: 5 luma pixels need 3 samples, not 2.
        const int width = plane == 0 ? clipped.width() : (clipped.width() + 1) / 2;
        const int height = plane == 0 ? clipped.height() : (clipped.height() + 1) / 2;
        if (bytesPerSample(frame->format) == 2)
            fillRows<uint16_t>(planes[size_t(plane)], frame->linesize[plane], width, height, yuv[size_t(plane)]);
        else
            fillRows<uint8_t>(planes[size_t(plane)], frame->linesize[plane], width, height, yuv[size_t(plane)]);
    }
}

void copyPlanar(const AVFrame *source, const QRect &from, AVFrame *target, QPoint to)
{
    // Source and target must have the same format, as one sample size serves both. Nothing is
    // clipped here, so both areas must already lie inside their frames.
    const int bytes = bytesPerSample(source->format);
    const std::array<uint8_t *, 3> in = planesAt(source, from.topLeft());
    const std::array<uint8_t *, 3> out = planesAt(target, to);
    for (int plane = 0; plane < 3; ++plane) {
        const int width = plane == 0 ? from.width() : (from.width() + 1) / 2;
        const int height = plane == 0 ? from.height() : (from.height() + 1) / 2;
        av_image_copy_plane(out[size_t(plane)], target->linesize[plane], in[size_t(plane)], source->linesize[plane],
                            width * bytes, height);
    }
}

} // namespace Ffmpeg
