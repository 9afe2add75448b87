/*
 * Works out where a watermark layer lies during a drag and what to store when it ends, and caches
 * its picture. The static functions do the arithmetic on values passed in; the members apply it to
 * the current spec and translations. contentRect asks picture for the image, which in turn takes
 * its size from shownSize, so a resize in progress redraws the content while a move only shifts
 * the rectangle.
 */
#include "UI/Components/WatermarkLayerView.h"

#include <algorithm>

QPointF WatermarkLayerView::liveCenter(const WatermarkPlacement &placement, const QSizeF &parent, const QPointF &moveTranslation)
{
    return {placement.centerX * parent.width() + moveTranslation.x(), placement.centerY * parent.height() + moveTranslation.y()};
}

double WatermarkLayerView::liveSize(const WatermarkPlacement &placement, const QPointF &resizeTranslation, double minSize,
                                    double maxSize, double reference)
{
    // With a reference of 400, a drag of (30, 10) adds 40 × 0.5 / 400 = 0.05, so a size of 0.30
    // becomes 0.35.
    const double raw = placement.sizeFraction + (resizeTranslation.x() + resizeTranslation.y()) * 0.5 / std::max(reference, 1.0);
    return std::min(std::max(raw, minSize), maxSize);
}

WatermarkPlacement WatermarkLayerView::committedMove(const WatermarkPlacement &placement, const QPointF &translation,
                                                     const QSizeF &parent)
{
    WatermarkPlacement moved = placement;
    // At a width of 400, a centre of 0.9 moved by 100 comes to 1.15 and is stored as 1.0.
    moved.centerX = std::clamp(placement.centerX + translation.x() / parent.width(), 0.0, 1.0);
    moved.centerY = std::clamp(placement.centerY + translation.y() / parent.height(), 0.0, 1.0);
    return moved;
}

WatermarkPlacement WatermarkLayerView::committedResize(const WatermarkPlacement &placement, const QPointF &translation,
                                                       double minSize, double maxSize, double reference)
{
    WatermarkPlacement resized = placement;
    resized.sizeFraction = liveSize(placement, translation, minSize, maxSize, reference);
    return resized;
}

void WatermarkLayerView::setSpec(Spec spec)
{
    m_spec = std::move(spec);
}

double WatermarkLayerView::shownSize() const
{
    return liveSize(m_spec.placement, m_resize, m_spec.minSize, m_spec.maxSize, m_spec.reference);
}

const QImage &WatermarkLayerView::picture(const QSizeF &parent)
{
    const double size = shownSize();
    // The position is left out of the key, so moving the layer reuses the picture.
    const QString key = m_spec.contentKey + QLatin1Char('|') + QString::number(size, 'g', 12) + QLatin1Char('|') +
                        QString::number(parent.width()) + QLatin1Char('x') + QString::number(parent.height());
    if (key != m_pictureKey) {
        // The key is stored before drawing, so a draw that yields nothing is remembered too and
        // not tried again until the key changes.
        m_pictureKey = key;
        const std::optional<QImage> drawn = m_spec.draw ? m_spec.draw(size, parent) : std::nullopt;
        m_picture = drawn.value_or(QImage());
    }
    return m_picture;
}

QRectF WatermarkLayerView::contentRect(const QSizeF &parent)
{
    const QImage &image = picture(parent);
    if (image.isNull())
        return {};
    const QSizeF size = image.deviceIndependentSize();
    const QPointF centre = liveCenter(m_spec.placement, parent, m_move);
    return {centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height()};
}
