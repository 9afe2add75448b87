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
            m_image = blank(pixels, ratio);
            QPainter painter(&m_image);
            draw(painter);
            m_key = key;
        }
        return m_image;
    }

    /// A clear image of `pixels` at `ratio`, to draw a cached look into (on any thread).
    static QImage blank(QSize pixels, qreal ratio)
    {
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        return image;
    }

    /// Copies `event`'s region of `image` (a widget-sized drawing) with `painter`, at its opacity.
    static void copy(QPainter &painter, const QPaintEvent &event, const QImage &image)
    {
        copy(painter, event.region(), image);
    }

    /// Copies `region` of `image` (a widget-sized drawing) with `painter`, at its opacity.
    static void copy(QPainter &painter, const QRegion &region, const QImage &image)
    {
        const qreal ratio = image.devicePixelRatio();
        for (const QRect &dirty : region)
            painter.drawImage(dirty, image, QRectF(QPointF(dirty.topLeft()) * ratio, QSizeF(dirty.size()) * ratio));
    }

    /// Takes `image`, drawn elsewhere (on a worker) at `widget`'s size and pixel ratio, as the drawing for `key`;
    /// an image of another size is not taken, and the next paint draws afresh.
    void adopt(const QWidget &widget, QImage image, const Key &key)
    {
        if (image.size() != widget.size() * widget.devicePixelRatioF())
            return;
        m_image = std::move(image);
        m_key = key;
    }

    /// Drops the image: the next paint draws afresh.
    void clear() { m_image = QImage(); }

private:
    QImage m_image;
    Key m_key{};
};

} // namespace pv
