#include "Platform/Media/Internal/PlanarCompositor.h"

#include "Platform/Media/CompositionRenderer.h"
#include "Platform/Media/Internal/PlanarFrames.h"
#include "Platform/Media/MediaError.h"

#include <algorithm>
#include <cmath>

namespace Ffmpeg {

namespace {

int evenSide(int value)
{
    return value < 3 ? 2 : value & ~1;
}

int nearestEven(double value)
{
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
    const int right = std::min(bounds.right() + 1, int(std::lround(area.right())));
    const int bottom = std::min(bounds.bottom() + 1, int(std::lround(area.bottom())));
    if (right <= left || bottom <= top)
        return {};
    return QRect(left, top, right - left, bottom - top);
}

} // namespace

PlanarCompositor::PlanarCompositor(const VideoComposition &composition, AVPixelFormat format,
                                   const YuvEncoding &encoding)
    : m_format(format), m_encoding(encoding)
{
    const QSize render(std::max(1, composition.renderSize.width()), std::max(1, composition.renderSize.height()));
    m_canvas = QRect(0, 0, evenSide(render.width()), evenSide(render.height()));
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
        const QTransform transform = CompositionRenderer::transformAt(layer, time) * m_toCanvas;
        if (opacity < 1.0 || !isAxisAligned(transform) || !readsAsIs(picture))
            return std::nullopt;
        const QRectF visible = transform.mapRect(source).intersected(canvas);
        if (visible.isEmpty())
            continue;
        const QRectF needed = transform.inverted().mapRect(visible).intersected(source);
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
    scaling.scaler.reset(sws_getCachedContext(scaling.scaler.release(), placement.from.width(),
                                              placement.from.height(), m_format, placement.to.width(),
                                              placement.to.height(), m_format, SWS_BICUBIC, nullptr, nullptr,
                                              nullptr));
    if (!scaling.scaler)
        throw MediaError(MediaError::Stage::filter, QString(), QStringLiteral("scale picture"),
                         QStringLiteral("the scaler refused %1×%2 to %3×%4")
                             .arg(placement.from.width()).arg(placement.from.height())
                             .arg(placement.to.width()).arg(placement.to.height()));
    // swscale writes whole vectors, past the end of a row: it scales into a picture of its own, whose rows
    // have room for that, and the result is copied into place.
    if (!scaling.scaled || QSize(scaling.scaled->width, scaling.scaled->height) != placement.to.size())
        scaling.scaled = allocatePlanar(m_format, placement.to.size());
    const std::array<uint8_t *, 3> in = planesAt(placement.picture, placement.from.topLeft());
    const uint8_t *const source[4] = {in[0], in[1], in[2], nullptr};
    const int strides[4] = {placement.picture->linesize[0], placement.picture->linesize[1],
                            placement.picture->linesize[2], 0};
    if (sws_scale(scaling.scaler.get(), source, strides, 0, placement.from.height(), scaling.scaled->data,
                  scaling.scaled->linesize) < 0)
        throw MediaError(MediaError::Stage::filter, QString(), QStringLiteral("scale picture"),
                         QStringLiteral("the scaler failed"));
    copyPlanar(scaling.scaled.get(), QRect(QPoint(0, 0), placement.to.size()), canvas, placement.to.topLeft());
}

FramePtr PlanarCompositor::compose(const VideoInstruction *instruction, const QHash<int, const AVFrame *> &pictures,
                                   const MediaTime &time)
{
    const std::optional<std::vector<Placement>> placements = place(instruction, pictures, time);
    if (!placements)
        return {};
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
        background.setAlpha(255);
        fillPlanar(canvas.get(), m_canvas, m_encoding.samples(background));
    }
    for (const Placement &placement : *placements)
        draw(placement, canvas.get());
    m_overlays.blendInto(canvas.get());
    return canvas;
}

} // namespace Ffmpeg
