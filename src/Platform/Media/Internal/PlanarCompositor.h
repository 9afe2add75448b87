#pragma once

// Private to Platform/Media: include only from this layer's .cpp files (pulls in FFmpeg).

#include "Platform/Media/Composition.h"
#include "Platform/Media/Internal/FfmpegHandles.h"
#include "Platform/Media/Internal/StillOverlays.h"
#include "Platform/Media/Internal/YuvEncoding.h"

#include <QHash>
#include <QRect>

#include <optional>
#include <vector>

namespace Ffmpeg {

/// Composes the frames of a video composition directly in a 4:2:0 format, without painting, whenever every
/// layer drawn is only moved, scaled and cut (no turn, mirror or shear) at full opacity: the background is
/// filled, each layer's picture is scaled into place with swscale (copied when its size does not change, or
/// passed on untouched when it is the whole frame), and the still overlays are blended in. Edges land on
/// whole even pixels, where painting would blend a fractional edge. One thread at a time.
class PlanarCompositor {
public:
    /// Frames of `composition` at its render size made even, in `format` (yuv420p or yuv420p10le) encoded as
    /// `encoding` says.
    PlanarCompositor(const VideoComposition &composition, AVPixelFormat format, const YuvEncoding &encoding);

    QSize canvasSize() const { return m_canvas.size(); }

    /// The frame at composition `time` under `instruction` (null outside every instruction) from `pictures`
    /// (track id → the decoded picture the track shows, in this compositor's format), or null when the frame
    /// needs painting. Throws MediaError (stage filter) when swscale fails, std::bad_alloc.
    FramePtr compose(const VideoInstruction *instruction, const QHash<int, const AVFrame *> &pictures,
                     const MediaTime &time);

private:
    /// One layer's picture and where it goes, in whole pixels with even corners.
    struct Placement {
        const AVFrame *picture = nullptr;
        QRect from;
        QRect to;
        size_t slot = 0;
    };

    std::optional<std::vector<Placement>> place(const VideoInstruction *instruction,
                                                const QHash<int, const AVFrame *> &pictures,
                                                const MediaTime &time) const;
    bool readsAsIs(const AVFrame *picture) const;
    void draw(const Placement &placement, AVFrame *canvas);

    QRect m_canvas;
    QTransform m_toCanvas;
    AVPixelFormat m_format;
    YuvEncoding m_encoding;
    StillOverlays m_overlays;
    /// A layer's scaler and the picture it scales into, kept between frames while the sizes stay.
    struct Scaling {
        SwsPtr scaler;
        FramePtr scaled;
        QSize from;
        QSize to;
    };
    std::vector<Scaling> m_layers; // by layer position
};

} // namespace Ffmpeg
