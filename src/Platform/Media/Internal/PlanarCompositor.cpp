/*
 * A frame is made in two stages: place() works out whole-pixel source and target rectangles for
 * the visible layers, or gives up on the frame, and only then does compose() allocate and draw.
 * Deciding first means that a frame which needs painting costs no pixel work here. Layers are
 * drawn in list order, later ones over earlier ones, with the overlays last. Scalers are kept by
 * layer position, so steady sizes from frame to frame reuse them.
 */
#include "Platform/Media/Internal/PlanarCompositor.h"

#include "Platform/Media/CompositionRenderer.h"
#include "Platform/Media/Internal/PlanarFrames.h"
#include "Platform/Media/MediaError.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cmath>
#include <new>

namespace Ffmpeg {

namespace {

// Rounds down to even but never below 2, so each chroma plane has at least one sample: 1 and 3
// give 2, 7 gives 6.
int evenSide(int value)
{
    return value < 3 ? 2 : value & ~1;
}

int nearestEven(double value)
{
    // Halving before rounding makes the result even: 4.9 gives 2.45, then 2, then 4, while 5.0
    // gives 2.5, then 3, then 6.
    return 2 * int(std::lround(value / 2.0));
}

/// Moves and scales only, each axis the right way round.
bool isAxisAligned(const QTransform &transform)
{
    constexpr double tiny = 1e-9;
    return std::abs(transform.m12()) < tiny && std::abs(transform.m21()) < tiny && std::abs(transform.m13()) < tiny
        && std::abs(transform.m23()) < tiny && std::abs(transform.m33() - 1.0) < tiny && transform.m11() > tiny
        && transform.m22() > tiny;
}

/// `area` on whole pixels inside `bounds`: its top-left corner on the nearest even pixel (where a chroma
/// sample starts), its far edges on the nearest pixel.
QRect snapped(const QRectF &area, const QRect &bounds)
{
    const int left = std::max(bounds.left(), nearestEven(area.left()));
    const int top = std::max(bounds.top(), nearestEven(area.top()));
    // QRect::right() is the last pixel inside, so the exclusive edge is one more. An area from
    // 10.6 to 21.4 becomes left 10, right 21, width 11: the width may be odd, the corner may not.
    const int right = std::min(bounds.right() + 1, int(std::lround(area.right())));
    const int bottom = std::min(bounds.bottom() + 1, int(std::lround(area.bottom())));
    if (right <= left || bottom <= top)
        return {};
    return QRect(left, top, right - left, bottom - top);
}

/// A bicubic scaler from `from` to `to` in `format` that spreads each picture over every core, as
/// libavfilter's scale filter does.
SwsPtr makeScaler(QSize from, QSize to, AVPixelFormat format)
{
    SwsPtr scaler(sws_alloc_context());
    if (!scaler)
        throw std::bad_alloc();
    SwsContext *context = scaler.get();
    // Options must be set before sws_init_context; after the first failure the remaining steps are
    // skipped and that code is reported.
    int result = av_opt_set_int(context, "srcw", from.width(), 0);
    if (result >= 0)
        result = av_opt_set_int(context, "srch", from.height(), 0);
    if (result >= 0)
        result = av_opt_set_pixel_fmt(context, "src_format", format, 0);
    if (result >= 0)
        result = av_opt_set_int(context, "dstw", to.width(), 0);
    if (result >= 0)
        result = av_opt_set_int(context, "dsth", to.height(), 0);
    if (result >= 0)
        result = av_opt_set_pixel_fmt(context, "dst_format", format, 0);
    if (result >= 0)
        result = av_opt_set_int(context, "sws_flags", SWS_BICUBIC, 0);
    if (result >= 0)
        result = av_opt_set_int(context, "threads", 0, 0);
    if (result >= 0)
        result = sws_init_context(context, nullptr, nullptr);
    if (result < 0)
        throw MediaError(MediaError::Stage::filter, QString(), QStringLiteral("set up scaling"),
                         QStringLiteral("%1×%2 to %3×%4: %5")
                             .arg(from.width()).arg(from.height()).arg(to.width()).arg(to.height())
                             .arg(errorText(result)));
    return scaler;
}

} // namespace

PlanarCompositor::PlanarCompositor(const VideoComposition &composition, AVPixelFormat format,
                                   const YuvEncoding &encoding)
    : m_format(format), m_encoding(encoding)
{
    // At least 1 on each side, because the scale factors below divide by these values.
    const QSize render(std::max(1, composition.renderSize.width()), std::max(1, composition.renderSize.height()));
    m_canvas = QRect(0, 0, evenSide(render.width()), evenSide(render.height()));
    // Layer transforms are in render coordinates; a render width of 101 gives a canvas of 100, so
    // x is scaled by 100/101.
    m_toCanvas = QTransform::fromScale(double(m_canvas.width()) / render.width(),
                                       double(m_canvas.height()) / render.height());
    m_overlays = StillOverlays(composition.overlays, render, m_canvas.size(), encoding);
}

bool PlanarCompositor::readsAsIs(const AVFrame *picture) const
{
    // The samples go through unchanged, so they must already be what the output's tags say they are.
    const bool fullRange = picture->color_range == AVCOL_RANGE_JPEG;
    return picture->format == m_format && fullRange == m_encoding.fullRange
        && matrixOf(picture, m_encoding.matrix) == m_encoding.matrix;
}

std::optional<std::vector<PlanarCompositor::Placement>>
PlanarCompositor::place(const VideoInstruction *instruction, const QHash<int, const AVFrame *> &pictures,
                        const MediaTime &time) const
{
    std::vector<Placement> placements;
    if (!instruction)
        return placements;
    const QRectF canvas(m_canvas);
    for (qsizetype index = 0; index < instruction->layers.size(); ++index) {
        const VideoLayerInstruction &layer = instruction->layers.at(index);
        const AVFrame *picture = pictures.value(layer.trackID);
        if (!picture)
            continue;
        const QRectF whole(0, 0, picture->width, picture->height);
        const QRectF source = layer.crop ? layer.crop->intersected(whole) : whole;
        const double opacity = std::clamp(layer.opacity, 0.0, 1.0);
        if (source.isEmpty() || opacity <= 0.0)
            continue; // painting would draw nothing either
        // Qt applies the left factor first: the layer's own transform, then the step to canvas
        // pixels.
        const QTransform transform = CompositionRenderer::transformAt(layer, time) * m_toCanvas;
        // One such layer sends the whole frame to painting, even if it would fall outside the
        // canvas, as visibility is tested afterwards.
        if (opacity < 1.0 || !isAxisAligned(transform) || !readsAsIs(picture))
            return std::nullopt;
        const QRectF visible = transform.mapRect(source).intersected(canvas);
        if (visible.isEmpty())
            continue;
        // Cuts the source down to what shows: a 200 wide picture enlarged twice on a 100 wide
        // canvas needs only its columns 0 to 50. The inverse exists because isAxisAligned()
        // demands positive scales.
        const QRectF needed = transform.inverted().mapRect(visible).intersected(source);
        // The slot is the index in the instruction, not in this list, so a skipped layer doesn't
        // shift the scalers of those after it.
        Placement placement{picture, snapped(needed, whole.toRect()), snapped(visible, m_canvas), size_t(index)};
        if (!placement.from.isEmpty() && !placement.to.isEmpty())
            placements.push_back(placement);
    }
    return placements;
}

void PlanarCompositor::draw(const Placement &placement, AVFrame *canvas)
{
    if (placement.from.size() == placement.to.size()) {
        copyPlanar(placement.picture, placement.from, canvas, placement.to.topLeft());
        return;
    }
    if (m_layers.size() <= placement.slot)
        m_layers.resize(placement.slot + 1);
    Scaling &scaling = m_layers[placement.slot];
    // The scaler is fixed to both sizes, so a change in either, as in an animated zoom, rebuilds
    // it.
    if (!scaling.scaled || scaling.from != placement.from.size() || scaling.to != placement.to.size()) {
        scaling.scaler = makeScaler(placement.from.size(), placement.to.size(), m_format);
        // swscale writes whole vectors, past the end of a row: it scales into a picture of its own, whose
        // rows have room for that, and the result is copied into place.
        scaling.scaled = allocatePlanar(m_format, placement.to.size());
        scaling.from = placement.from.size();
        scaling.to = placement.to.size();
    }
    // The part of the picture to scale, as a frame of its own sharing the picture's pixels.
    FramePtr part = pixelsOf(placement.picture);
    // Only the plane pointers move to the corner of the cut; the row strides stay those of the
    // full picture.
    const std::array<uint8_t *, 3> in = planesAt(placement.picture, placement.from.topLeft());
    std::copy(in.begin(), in.end(), part->data);
    part->width = placement.from.width();
    part->height = placement.from.height();
    const int result = sws_scale_frame(scaling.scaler.get(), scaling.scaled.get(), part.get());
    if (result < 0)
        throw MediaError(MediaError::Stage::filter, QString(), QStringLiteral("scale picture"), errorText(result));
    copyPlanar(scaling.scaled.get(), QRect(QPoint(0, 0), placement.to.size()), canvas, placement.to.topLeft());
}

FramePtr PlanarCompositor::compose(const VideoInstruction *instruction, const QHash<int, const AVFrame *> &pictures,
                                   const MediaTime &time)
{
    const std::optional<std::vector<Placement>> placements = place(instruction, pictures, time);
    if (!placements)
        return {};
    // The first placement lies at the bottom and is opaque, so if it fills the canvas the
    // background would be hidden and needs no filling.
    const bool covered = !placements->empty() && placements->front().to == m_canvas;
    if (covered && placements->size() == 1 && m_overlays.isEmpty()) {
        const Placement &only = placements->front();
        // The whole decoded picture is the frame: hand it on without touching a pixel.
        if (only.from == QRect(0, 0, only.picture->width, only.picture->height) && only.from.size() == m_canvas.size())
            return pixelsOf(only.picture);
    }

    FramePtr canvas = allocatePlanar(m_format, m_canvas.size());
    if (!covered) {
        QColor background = instruction ? instruction->backgroundColor : QColor(Qt::black);
        // The format has no alpha, so a translucent background colour is taken as opaque.
        background.setAlpha(255);
        fillPlanar(canvas.get(), m_canvas, m_encoding.samples(background));
    }
    for (const Placement &placement : *placements)
        draw(placement, canvas.get());
    m_overlays.blendInto(canvas.get());
    return canvas;
}

} // namespace Ffmpeg
