#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>

#include <functional>
#include <optional>

class QPainter;
class QRegion;

namespace pv {

/// A `size` look that stays the same along each side further than `corner` from it (a rounded outline, its
/// fill, its shadow), kept as one small piece a little longer than `2 * corner` a side: its corners are drawn
/// as they are, its middle rows and columns copied side by side over the rest, and a middle of one colour
/// filled. A paint draws, straight from the piece, only the parts that meet the region painted, and no middle
/// when the middle is clear, so neither a first paint nor a small repaint of a large card touches a
/// widget-sized image. A side no longer than the piece is kept whole; so is everything at a fractional pixel
/// ratio, where a piece would not line up with the pixels. GUI thread.
class NinePieceImage {
public:
    using Draw = std::function<void(QPainter &, const QRectF &)>;

    /// Draws the piece with `draw(QPainter&, const QRectF &rect)` at `ratio` pixels a point, unless the piece
    /// kept is already the one for this size: the same ratio, corner and piece size, and `lookChanged` false.
    /// What `draw` paints may depend only on `rect` and the look: anything else it reads from the whole size
    /// (a reach proportional to the height, say) must count as a change of the look. Returns whether it drew.
    bool make(QSize size, qreal ratio, QSize corner, bool lookChanged, const Draw &draw);
    /// Draws the parts of the look that meet `region` with `painter`, the look's top left at the origin.
    void paint(QPainter &painter, const QRegion &region) const;
    /// Drops the piece: the next `make` draws afresh.
    void clear() { m_piece = QImage(); }

private:
    QImage m_piece;
    QSize m_size;
    QSize m_small; // the piece's own size, in points
    QSize m_corner;
    qreal m_ratio = 0;
    bool m_clearMiddle = false;
    /// The middle's one premultiplied colour when its pixels are all the same: filled rather than copied.
    std::optional<QRgb> m_solidMiddle;
};

} // namespace pv
