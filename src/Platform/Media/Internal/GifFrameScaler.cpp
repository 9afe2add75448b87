/*
 * Scaling and colour conversion come first, in the orientation the pixels are stored in; turning
 * and mirroring follow as a plain copy of finished 32-bit pixels. The swscale context is handed
 * from one call to the next, while the colour details are set again for each picture. A picture
 * that needs no turn or mirroring is returned straight after the first step.
 */
#include "Platform/Media/Internal/GifFrameScaler.h"

#include "Platform/Media/Internal/YuvEncoding.h"
#include "Platform/Media/MediaError.h"

#include <cstdint>
#include <cstring>

namespace Ffmpeg {

namespace {

FramePtr allocateBgra(QSize size)
{
    FramePtr frame = makeFrame();
    if (!frame)
        throw std::bad_alloc();
    frame->format = AV_PIX_FMT_BGRA;
    frame->width = size.width();
    frame->height = size.height();
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        throw std::bad_alloc();
    return frame;
}

/// `source` turned `rotation` degrees clockwise (and mirrored left to right first when `mirrored`), into
/// `target`, whose size is the turned one.
void turn(const AVFrame *source, AVFrame *target, int rotation, bool mirrored)
{
    const int width = source->width;
    const int height = source->height;
    for (int y = 0; y < height; ++y) {
        // Rows are found through linesize because they can carry padding; ptrdiff_t keeps the
        // offset of a large picture from overflowing int.
        const auto *row = reinterpret_cast<const std::uint32_t *>(source->data[0] + std::ptrdiff_t(y) * source->linesize[0]);
        for (int x = 0; x < width; ++x) {
            const int sx = mirrored ? width - 1 - x : x;
            int tx = x;
            int ty = y;
            switch (rotation) {
            case 90:
                // In a source 4 wide and 2 high, the pixel at (0, 0) goes to column 2 - 1 - 0 = 1
                // of row 0, the top right of the 2 by 4 target.
                tx = height - 1 - y;
                ty = x;
                break;
            case 180:
                tx = width - 1 - x;
                ty = height - 1 - y;
                break;
            case 270:
                tx = y;
                ty = width - 1 - x;
                break;
            default:
                break;
            }
            auto *out = reinterpret_cast<std::uint32_t *>(target->data[0] + std::ptrdiff_t(ty) * target->linesize[0]);
            out[tx] = row[sx];
        }
    }
}

} // namespace

GifFrameScaler::GifFrameScaler(QSize uprightSize, int rotationDegrees, bool mirrored)
    : m_uprightSize(uprightSize), m_rotation(rotationDegrees), m_mirrored(mirrored)
{
}

FramePtr GifFrameScaler::scale(const AVFrame *frame)
{
    const bool sideways = m_rotation == 90 || m_rotation == 270;
    // For an upright size of 270×480 and a turn of 90, the scaler makes 480×270 and turn() swaps
    // the sides.
    const QSize stored = sideways ? m_uprightSize.transposed() : m_uprightSize;
    const AVPixelFormat format = AVPixelFormat(frame->format);
    // release() gives up the old context because swscale either returns it, when the parameters
    // match, or frees it.
    m_scaler.reset(sws_getCachedContext(m_scaler.release(), frame->width, frame->height, format, stored.width(),
                                        stored.height(), AV_PIX_FMT_BGRA, SWS_LANCZOS | SWS_ACCURATE_RND, nullptr,
                                        nullptr, nullptr));
    if (!m_scaler)
        throw MediaError(MediaError::Stage::filter, QString(), QStringLiteral("scale GIF picture"),
                         QStringLiteral("the scaler refused the picture"));
    const bool fullRange = frame->color_range == AVCOL_RANGE_JPEG || format == AV_PIX_FMT_YUVJ420P
        || format == AV_PIX_FMT_YUVJ422P || format == AV_PIX_FMT_YUVJ444P;
    const AVColorSpace fallback = frame->height > 576 ? AVCOL_SPC_BT709 : AVCOL_SPC_SMPTE170M;
    const int *coefficients = sws_getCoefficients(matrixOf(frame, fallback));
    // Needed on every call, since a reused context would keep the matrix and range of the picture
    // before. The output is full range; 1 << 16 is 1.0 in 16.16 fixed point, so contrast and
    // saturation stay as they are.
    sws_setColorspaceDetails(m_scaler.get(), coefficients, fullRange ? 1 : 0, coefficients, 1, 0, 1 << 16, 1 << 16);

    FramePtr scaled = allocateBgra(stored);
    if (sws_scale(m_scaler.get(), frame->data, frame->linesize, 0, frame->height, scaled->data, scaled->linesize) < 0)
        throw MediaError(MediaError::Stage::filter, QString(), QStringLiteral("scale GIF picture"),
                         QStringLiteral("the scaler refused the picture"));
    if (m_rotation == 0 && !m_mirrored)
        return scaled;
    FramePtr upright = allocateBgra(m_uprightSize);
    turn(scaled.get(), upright.get(), m_rotation, m_mirrored);
    return upright;
}

} // namespace Ffmpeg
