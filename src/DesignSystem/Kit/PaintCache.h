#pragma once

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace pv {

/// A widget's own drawing kept as an image while its size and its look (`Key`, compared with ==) stay the
/// same, so that repainting a small region (a child's progress tick over a large glass card or backdrop)
/// copies those pixels instead of drawing the whole shape again. GUI thread; one per widget.
template <class Key>
class PaintCache {
public:
    /// Paints `event`'s region of `widget` from the cache, first drawing the whole widget with `draw(QPainter&)`
    /// into it when the size, the pixel ratio or `key` changed.
    template <class Draw>
    void paint(QWidget &widget, const QPaintEvent &event, const Key &key, Draw &&draw)
    {
        const QImage &cached = image(widget, key, std::forward<Draw>(draw));
        QPainter painter(&widget);
        copy(painter, event, cached);
    }

    /// The cached drawing of `widget` for `key`, drawn afresh with `draw(QPainter&)` when the size, the pixel
    /// ratio or `key` changed.
    template <class Draw>
    const QImage &image(const QWidget &widget, const Key &key, Draw &&draw)
    {
        const qreal ratio = widget.devicePixelRatioF();
        const QSize pixels = widget.size() * ratio;
        if (m_image.isNull() || m_image.size() != pixels || !(m_key == key)) {
            m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            m_image.setDevicePixelRatio(ratio);
            m_image.fill(Qt::transparent);
            QPainter painter(&m_image);
            draw(painter);
            m_key = key;
        }
        return m_image;
    }

    /// Copies `event`'s region of `image` (a widget-sized drawing) with `painter`, at its opacity.
    static void copy(QPainter &painter, const QPaintEvent &event, const QImage &image)
    {
        const qreal ratio = image.devicePixelRatio();
        for (const QRect &dirty : event.region())
            painter.drawImage(dirty, image, QRectF(QPointF(dirty.topLeft()) * ratio, QSizeF(dirty.size()) * ratio));
    }

    /// Drops the image: the next paint draws afresh.
    void clear() { m_image = QImage(); }

private:
    QImage m_image;
    Key m_key{};
};

} // namespace pv
