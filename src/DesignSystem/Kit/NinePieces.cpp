#include "DesignSystem/Kit/NinePieces.h"

#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <array>
#include <cmath>

namespace pv {

namespace {

/// Fills `rect` with `colour` a band of rows at a time. Qt's raster engine hands a fill of more than about
/// a hundred rows to its worker threads and waits for them; for one colour over a card that hand-over costs
/// the painting thread more than the fill itself.
void fillInBands(QPainter &painter, const QRect &rect, const QColor &colour)
{
    const int bandRows = std::max(1, int(64 / painter.device()->devicePixelRatio())); // 64 device rows
    for (int top = rect.top(); top <= rect.bottom(); top += bandRows)
        painter.fillRect(QRect(rect.left(), top, rect.width(), std::min(bandRows, rect.bottom() + 1 - top)), colour);
}

/// How long the piece's middle is: long enough that a side is put together from a few plain copies of it
/// (a stretched one-pixel middle costs a scaled copy of every pixel it covers).
constexpr int repeatLength = 64;

// One side cut in three: from the piece's `[from, from + length)`, repeated over the whole's `[to, to + stretch)`.
struct Span {
    int from, length, to, stretch;
};

// The spans of a `whole`-long side drawn from a piece keeping `corner` at each end and its middle in between;
// a piece as long as the whole is one span.
std::array<Span, 3> spans(int whole, int piece, int corner, int &count)
{
    if (piece == whole) {
        count = 1;
        return {{{0, whole, 0, whole}, {}, {}}};
    }
    count = 3;
    return {{{0, corner, 0, corner},
             {corner, piece - 2 * corner, corner, whole - 2 * corner},
             {piece - corner, corner, whole - corner, corner}}};
}

// Calls `copy(from, to, length)` for each copy of `span`'s piece part that covers its place in the whole.
template <typename Copy>
void forEachCopy(const Span &span, Copy &&copy)
{
    for (int done = 0; done < span.stretch; done += span.length)
        copy(span.from, span.to + done, std::min(span.length, span.stretch - done));
}

// Pieces line up with the pixels only at a whole pixel ratio.
int wholeScale(qreal ratio)
{
    const int scale = qRound(ratio);
    return scale >= 1 && std::abs(ratio - scale) <= 1e-9 ? scale : 0;
}

// The one pixel value of `block` when all its pixels share it.
std::optional<QRgb> uniformPixel(const QImage &image, const QRect &block)
{
    if (block.isEmpty() || !image.rect().contains(block))
        return std::nullopt;
    const QRgb first = image.pixel(block.topLeft());
    for (int y = block.top(); y <= block.bottom(); ++y)
        for (int x = block.left(); x <= block.right(); ++x)
            if (image.pixel(x, y) != first)
                return std::nullopt;
    return first;
}

} // namespace

bool NinePieceImage::make(QSize size, qreal ratio, QSize corner, bool lookChanged, const Draw &draw)
{
    const int scale = wholeScale(ratio);
    const QSize small = scale ? QSize(std::min(size.width(), 2 * corner.width() + repeatLength),
                                      std::min(size.height(), 2 * corner.height() + repeatLength))
                              : size;
    // A new size whose piece is the one kept (a long card made longer or shorter) keeps it: only where its
    // middle lies is worked out again.
    const bool samePiece =
        !lookChanged && !m_piece.isNull() && ratio == m_ratio && corner == m_corner && small == m_small;
    if (samePiece && size == m_size)
        return false;
    m_size = size;
    m_ratio = ratio;
    m_corner = corner;
    m_small = small;
    if (!samePiece) {
        m_piece = QImage((QSizeF(small) * ratio).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        m_piece.setDevicePixelRatio(ratio);
        m_piece.fill(Qt::transparent);
        QPainter painter(&m_piece);
        draw(painter, QRectF(QPointF(), QSizeF(small)));
    }
    // Further in than its corners the look is what its middle pixel is.
    const QPoint middle = QPointF(QPointF(size.width() / 2.0, size.height() / 2.0) * ratio).toPoint();
    const QPoint inPiece = small == size ? middle : QPoint(int(corner.width() * ratio), int(corner.height() * ratio));
    m_clearMiddle = m_piece.rect().contains(inPiece) && qAlpha(m_piece.pixel(inPiece)) == 0;
    const QSize middleSize = (small - 2 * corner) * scale;
    m_solidMiddle = scale && small != size ? uniformPixel(m_piece, QRect(inPiece, middleSize)) : std::nullopt;
    return !samePiece;
}

void NinePieceImage::paint(QPainter &painter, const QRegion &region) const
{
    if (m_piece.isNull() || region.isEmpty())
        return;
    const QRect middle = QRect(QPoint(), m_size).adjusted(m_corner.width(), m_corner.height(), -m_corner.width(), -m_corner.height());
    const qreal ratio = m_piece.devicePixelRatio();
    const int scale = wholeScale(ratio);
    const QSize small = (QSizeF(m_piece.size()) / ratio).toSize();
    if (!scale || small == m_size) {
        // Kept whole: the region's parts copied, without a clear middle.
        QRegion parts = region;
        if (m_clearMiddle && middle.isValid())
            parts -= middle;
        for (const QRect &part : parts)
            painter.drawImage(part, m_piece, QRectF(QPointF(part.topLeft()) * ratio, QSizeF(part.size()) * ratio));
        return;
    }
    painter.save();
    // On a screen of another pixel ratio than the piece's, copies are scaled: blended, they would seam.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    int rowCount = 0, columnCount = 0;
    const auto rows = spans(m_size.height(), small.height(), m_corner.height(), rowCount);
    const auto columns = spans(m_size.width(), small.width(), m_corner.width(), columnCount);
    for (int r = 0; r < rowCount; ++r)
        for (int c = 0; c < columnCount; ++c) {
            const Span &row = rows[r], &column = columns[c];
            const bool inMiddle = rowCount == 3 && columnCount == 3 && r == 1 && c == 1;
            if (inMiddle && m_clearMiddle)
                continue;
            const QRect target(column.to, row.to, column.stretch, row.stretch);
            if (target.isEmpty() || !region.intersects(target))
                continue;
            if (inMiddle && m_solidMiddle) {
                // The same premultiplied value a copy of the piece's middle would blend.
                fillInBands(painter, target, QColor::fromRgba(qUnpremultiply(*m_solidMiddle)));
                continue;
            }
            // The middle row and column are the same all along: copied side by side, never stretched.
            forEachCopy(row, [&](int rowFrom, int rowTo, int rowLength) {
                forEachCopy(column, [&](int columnFrom, int columnTo, int columnLength) {
                    const QRect copy(columnTo, rowTo, columnLength, rowLength);
                    const QRect source(QPoint(columnFrom, rowFrom) * scale, copy.size() * scale);
                    if (region.intersects(copy))
                        painter.drawImage(copy.topLeft(), m_piece, source);
                });
            });
        }
    painter.restore();
}

} // namespace pv
