/*
 * Turns a list of overlays into three planes of fixed-point blend terms once, so that each frame
 * needs only integer arithmetic. The constructor finds the covered area, paints the overlays into
 * an RGB picture of just that area, converts it to premultiplied Y'CbCr and stores a value and a
 * keep factor per sample. `blendInto` then computes value + sample · keep for each plane. The
 * planes are not changed after construction; when nothing is visible they stay empty and
 * `blendInto` returns at once.
 */
#include "Platform/Media/Internal/StillOverlays.h"

#include "Platform/Media/CompositionRenderer.h"
#include "Platform/Media/Internal/PlanarFrames.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Ffmpeg {

namespace {

// 1.0 is stored as 32768. The largest 10-bit sample, 1023, becomes 33521664, well inside 32 bits.
constexpr int fractionBits = 15;
constexpr double one = double(1 << fractionBits);

/// The smallest rectangle of even corners holding `area`, cut to `bounds`.
QRect evenBounds(const QRectF &area, const QRect &bounds)
{
    // Clearing the lowest bit rounds down for negative numbers too: -3 becomes -4. Even corners
    // keep the area aligned with whole 2×2 chroma blocks.
    const int left = int(std::floor(area.left())) & ~1;
    const int top = int(std::floor(area.top())) & ~1;
    // Rounds up to even: 10.2 gives 11, then 12, while 10.0 stays 10. The result is exclusive, and
    // QRect's corners are inclusive, hence the -1 below. The cut keeps the edges even only if
    // `bounds` has even sides.
    const int right = (int(std::ceil(area.right())) + 1) & ~1;
    const int bottom = (int(std::ceil(area.bottom())) + 1) & ~1;
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).intersected(bounds);
}

// Works on one plane, with `area` in that plane's own samples. Example: luma 235 at half coverage
// has value 3850240 and keep 16384; over a sample of 16 the sum with the rounding half is 4128768,
// which shifts down to 126 (125.5 rounded up).
template <typename Sample>
void blendPlane(AVFrame *frame, int plane, const QRect &area, const std::int32_t *values, const std::int32_t *keep,
                int top)
{
    for (int y = 0; y < area.height(); ++y) {
        // `linesize` counts bytes but `area.left()` counts samples, so the row is found on the
        // byte pointer and the column added after the cast.
        auto *row = reinterpret_cast<Sample *>(frame->data[plane] + std::ptrdiff_t(area.top() + y) * frame->linesize[plane])
            + area.left();
        const std::int32_t *value = values + std::ptrdiff_t(y) * area.width();
        const std::int32_t *kept = keep + std::ptrdiff_t(y) * area.width();
        for (int x = 0; x < area.width(); ++x) {
            if (kept[x] == (1 << fractionBits))
                continue; // not covered
            const std::int64_t mixed = value[x] + std::int64_t(row[x]) * kept[x] + (1 << (fractionBits - 1));
            row[x] = Sample(std::clamp<std::int64_t>(mixed >> fractionBits, 0, top));
        }
    }
}

} // namespace

StillOverlays::StillOverlays(const QList<VideoOverlay> &overlays, QSize renderSize, QSize canvasSize,
                             const YuvEncoding &encoding)
    : m_bitDepth(encoding.bitDepth)
{
    // Returning early here or below leaves the planes empty, which `isEmpty` reports. It also
    // avoids dividing by a zero render size.
    if (renderSize.isEmpty() || canvasSize.isEmpty())
        return;
    const QTransform toCanvas = QTransform::fromScale(double(canvasSize.width()) / renderSize.width(),
                                                      double(canvasSize.height()) / renderSize.height());
    QRectF covered;
    for (const VideoOverlay &overlay : overlays) {
        // Overlays that would paint nothing must not enlarge the area, as each sample in it costs
        // time in every frame.
        if (!overlay.image.isNull() && !overlay.frame.isEmpty() && overlay.opacity > 0)
            covered |= toCanvas.mapRect(overlay.frame);
    }
    const QRect area = evenBounds(covered, QRect(QPoint(0, 0), canvasSize));
    if (covered.isEmpty() || area.isEmpty())
        return;

    // Painted as the painted path paints them, into a transparent picture of the covered area.
    QImage picture(area.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels; without the fill they would count as coverage.
    picture.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        // Qt applies the left factor first: scale to the canvas, then move the area's corner to
        // the picture's origin.
        painter.setTransform(toCanvas * QTransform::fromTranslate(-area.left(), -area.top()));
        CompositionRenderer::drawOverlays(painter, overlays);
    }

    // Full-resolution premultiplied samples and coverage; chroma averages 2×2 blocks of them, which is what
    // blending every pixel and then subsampling the chroma would give.
    const int width = area.width();
    const int height = area.height();
    std::vector<std::array<double, 4>> full(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = row[x];
            const double alpha = qAlpha(pixel) / 255.0;
            // The picture's format is premultiplied, so the colours already contain alpha and must
            // not be multiplied by it again.
            const std::array<double, 3> yuv =
                encoding.premultiplied(qRed(pixel) / 255.0, qGreen(pixel) / 255.0, qBlue(pixel) / 255.0, alpha);
            full[size_t(y) * size_t(width) + size_t(x)] = {yuv[0], yuv[1], yuv[2], alpha};
        }
    }
    // An alpha of 0.25 gives a keep of 24576, three quarters of 32768.
    const auto store = [](Plane &plane, double value, double alpha, size_t at) {
        plane.values[at] = std::int32_t(std::lround(value * one));
        plane.keep[at] = std::int32_t(std::lround((1.0 - alpha) * one));
    };
    Plane &luma = m_planes[0];
    luma.area = area;
    luma.values.resize(full.size());
    luma.keep.resize(full.size());
    for (size_t i = 0; i < full.size(); ++i)
        store(luma, full[i][0], full[i][3], i);

    // The halves are exact because the area's corners are even.
    const QRect chromaArea(area.left() / 2, area.top() / 2, width / 2, height / 2);
    for (int plane = 1; plane < 3; ++plane) {
        Plane &chroma = m_planes[size_t(plane)];
        chroma.area = chromaArea;
        chroma.values.resize(size_t(chromaArea.width()) * size_t(chromaArea.height()));
        chroma.keep.resize(chroma.values.size());
        for (int y = 0; y < chromaArea.height(); ++y) {
            for (int x = 0; x < chromaArea.width(); ++x) {
                double value = 0;
                double alpha = 0;
                // Value and coverage are averaged separately, which is right only because the
                // values are premultiplied. One opaque pixel in a clear block gives coverage 0.25
                // and a quarter of its chroma.
                for (int dy = 0; dy < 2; ++dy) {
                    for (int dx = 0; dx < 2; ++dx) {
                        const std::array<double, 4> &sample = full[size_t(2 * y + dy) * size_t(width) + size_t(2 * x + dx)];
                        value += sample[size_t(plane)];
                        alpha += sample[3];
                    }
                }
                store(chroma, value / 4.0, alpha / 4.0, size_t(y) * size_t(chromaArea.width()) + size_t(x));
            }
        }
    }
}

void StillOverlays::blendInto(AVFrame *frame) const
{
    if (isEmpty())
        return;
    // The highest sample value: 255 for 8 bits, 1023 for 10.
    const int top = (1 << m_bitDepth) - 1;
    for (int plane = 0; plane < 3; ++plane) {
        const Plane &data = m_planes[size_t(plane)];
        if (m_bitDepth > 8)
            blendPlane<std::uint16_t>(frame, plane, data.area, data.values.data(), data.keep.data(), top);
        else
            blendPlane<std::uint8_t>(frame, plane, data.area, data.values.data(), data.keep.data(), top);
    }
}

} // namespace Ffmpeg
