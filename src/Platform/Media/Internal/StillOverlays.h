#pragma once

// Private to Platform/Media: include only from this layer's .cpp files (pulls in FFmpeg).

#include "Platform/Media/Composition.h"
#include "Platform/Media/Internal/YuvEncoding.h"

#include <QRect>

#include <array>
#include <cstdint>
#include <vector>

struct AVFrame;

namespace Ffmpeg {

/// Still overlays (a watermark's logo and text) drawn once and blended into every frame of a 4:2:0 picture.
/// They are painted exactly as the painted path paints them, then kept as premultiplied samples of each plane
/// with their coverage, so that a frame costs one multiply-add per covered sample. A plain value built on the
/// thread that uses it; `blendInto` may run on any thread.
class StillOverlays {
public:
    StillOverlays() = default;
    /// `overlays` in the coordinates of a `renderSize` frame, blended into frames of `canvasSize` (the render
    /// size made even; the overlays are scaled along) encoded as `encoding` says.
    StillOverlays(const QList<VideoOverlay> &overlays, QSize renderSize, QSize canvasSize, const YuvEncoding &encoding);

    bool isEmpty() const { return m_planes[0].area.isEmpty(); }
    /// Blends the overlays into `frame` (writable, canvasSize, the format of the encoding's bit depth).
    void blendInto(AVFrame *frame) const;

private:
    /// One plane's covered area with, per sample, value·2¹⁵ premultiplied by coverage and (1 − coverage)·2¹⁵.
    struct Plane {
        QRect area;
        std::vector<std::int32_t> values;
        std::vector<std::int32_t> keep;
    };
    std::array<Plane, 3> m_planes;
    int m_bitDepth = 8;
};

} // namespace Ffmpeg
