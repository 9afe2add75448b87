/*
 * Paints one output frame into a fresh image, in a fixed order: background, the active
 * instruction's layers, the composition's overlays, then the caller's. For each frame render asks
 * instructionAt which span holds the time, and transformAt where each layer lies at that moment.
 * Nothing is kept from one frame to the next, so frames may be asked for in any order.
 */
#include "Platform/Media/CompositionRenderer.h"

#include <QPainter>

#include <algorithm>

CompositionRenderer::CompositionRenderer(VideoComposition composition) : m_composition(std::move(composition)) {}

const VideoInstruction *CompositionRenderer::instructionAt(const MediaTime &time) const
{
    // With spans 0–2 s and 2–4 s, time 2 s falls in the second, as a range's end is not part of
    // it. Where spans overlap, the one earlier in the list wins.
    for (const VideoInstruction &instruction : m_composition.instructions) {
        if (instruction.timeRange.start <= time && time < instruction.timeRange.end())
            return &instruction;
    }
    return nullptr;
}

QTransform CompositionRenderer::transformAt(const VideoLayerInstruction &layer, const MediaTime &time)
{
    if (layer.transforms.isEmpty())
        return {};
    const TimedTransform *current = &layer.transforms.first();
    // With transforms at 0, 2 and 4 s, time 3 s takes the one at 2 s. Of two entries with the same
    // time the later in the list wins.
    for (const TimedTransform &timed : layer.transforms) {
        if (timed.at <= time && current->at <= timed.at)
            current = &timed;
    }
    return current->transform;
}

void CompositionRenderer::drawOverlays(QPainter &painter, const QList<VideoOverlay> &overlays)
{
    for (const VideoOverlay &overlay : overlays) {
        if (overlay.image.isNull() || overlay.frame.isEmpty())
            continue;
        painter.save();
        painter.setOpacity(std::clamp(overlay.opacity, 0.0, 1.0));
        painter.drawImage(overlay.frame, overlay.image, QRectF(overlay.image.rect()));
        painter.restore();
    }
}

QImage CompositionRenderer::render(const MediaTime &time, const QHash<int, QImage> &pictures,
                                   const QList<VideoOverlay> &extraOverlays) const
{
    // A side of zero or less, as in an unset renderSize, becomes 1, since QPainter cannot paint on
    // a null image.
    const QSize size(std::max(1, m_composition.renderSize.width()), std::max(1, m_composition.renderSize.height()));
    QImage frame(size, QImage::Format_ARGB32_Premultiplied);
    const VideoInstruction *instruction = instructionAt(time);
    QColor background = instruction ? instruction->backgroundColor : QColor(Qt::black);
    background.setAlpha(255); // the output has no alpha: a transparent background would read as black anyway
    frame.fill(background);

    QPainter painter(&frame);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    if (instruction) {
        for (const VideoLayerInstruction &layer : instruction->layers) {
            const auto picture = pictures.constFind(layer.trackID);
            if (picture == pictures.constEnd() || picture->isNull())
                continue;
            const QRectF whole(picture->rect());
            // A crop that starts at x = -10 and is 50 wide keeps the 40 pixels from x = 0; one
            // wholly outside the picture leaves nothing to draw.
            const QRectF source = layer.crop ? layer.crop->intersected(whole) : whole;
            if (source.isEmpty())
                continue;
            // Restored after each layer, so that its transform and opacity do not carry over to
            // the next layer or to the overlays.
            painter.save();
            painter.setOpacity(std::clamp(layer.opacity, 0.0, 1.0));
            painter.setTransform(transformAt(layer, time));
            // Drawn where the crop lies in the stored picture, so the layer's transform places it.
            painter.drawImage(source, *picture, source);
            painter.restore();
        }
    }
    drawOverlays(painter, m_composition.overlays);
    drawOverlays(painter, extraOverlays);
    painter.end();
    return frame;
}
