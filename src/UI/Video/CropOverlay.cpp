/*
 * Draws the crop box over a picture and turns mouse drags into new boxes. A press records its
 * position and what it grabbed; moves past the threshold compute a live box with `CropGeometry`;
 * release ends the press and commits. Painting and hit testing both go through `pixelRect`, which
 * prefers the live box to the committed one, so the handles are grabbed where they are drawn.
 * Boxes are stored as fractions of the widget and become pixels only on use, so they follow a
 * change of its size.
 */
#include "UI/Video/CropOverlay.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr double dragThreshold = 10;
constexpr double dotSize = 12;
constexpr double cornerRadius = 10;

} // namespace

CropOverlay::CropOverlay(QRectF cropNorm, std::optional<double> ratio, bool editable, double handleHit,
                         std::function<void(const QRectF &)> onCommit, QWidget *parent)
    : QWidget(parent), m_cropNorm(cropNorm), m_ratio(ratio), m_editable(false), m_handleHit(handleHit),
      m_onCommit(std::move(onCommit))
{
    setObjectName(QStringLiteral("cropOverlay"));
    setAttribute(Qt::WA_NoSystemBackground);
    setAccessibleName(QStringLiteral("Crop box"));
    setEditable(editable);
}

void CropOverlay::setCropNorm(const QRectF &cropNorm)
{
    if (cropNorm == m_cropNorm)
        return;
    m_cropNorm = cropNorm;
    // During a drag the live box is what is shown, so the new value is only stored; a commit of
    // that drag then overwrites it.
    if (!m_dragRect)
        update();
}

void CropOverlay::setRatio(std::optional<double> ratio)
{
    // Needs no repaint: the ratio is not drawn, and the next move event of a corner drag reads it
    // through `normAspect`.
    m_ratio = ratio;
}

void CropOverlay::setEditable(bool editable)
{
    if (editable == m_editable)
        return;
    m_editable = editable;
    // Not editable: clicks reach the picture below.
    setAttribute(Qt::WA_TransparentForMouseEvents, !editable);
    // Abandons a drag under way without calling `m_onCommit`; the box falls back to the committed
    // one.
    if (!editable) {
        m_pressAt.reset();
        m_dragging = false;
        m_startRect.reset();
        m_dragRect.reset();
    }
    update();
}

QRectF CropOverlay::pixelRect() const
{
    const QRectF n = shownNorm();
    return {n.x() * width(), n.y() * height(), n.width() * width(), n.height() * height()};
}

std::optional<double> CropOverlay::normAspect() const
{
    if (!m_ratio)
        return std::nullopt;
    // A square (ratio 1) on a 1600 × 900 frame gives 900 / 1600 = 0.5625: a box 0.5625 wide and 1
    // high is then 900 × 900 pixels. The lower bound of 1 avoids dividing by a zero width.
    return *m_ratio * height() / std::max(width(), 1);
}

void CropOverlay::paintEvent(QPaintEvent *)
{
    if (!m_editable)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = rect();
    const QRectF r = pixelRect();

    QPainterPath clip;
    clip.addRoundedRect(frame, cornerRadius, cornerRadius);
    QPainterPath scrim;
    // Under the odd-even rule the crop box, lying inside the frame's rectangle, counts as a hole,
    // so one fill darkens only what surrounds it.
    scrim.setFillRule(Qt::OddEvenFill);
    scrim.addRect(frame);
    scrim.addRect(r);
    painter.save();
    painter.setClipPath(clip);
    painter.fillPath(scrim, QColor(0, 0, 0, int(0.45 * 255)));
    painter.restore();

    painter.setPen(QPen(QColor(255, 255, 255, int(0.35 * 255)), 1));
    for (int i = 1; i <= 2; ++i) {
        const double x = r.left() + r.width() * i / 3;
        const double y = r.top() + r.height() * i / 3;
        painter.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
        painter.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }
    // The border lies inside the box's edge.
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(r.adjusted(1, 1, -1, -1));

    painter.setBrush(Qt::white);
    painter.setPen(QPen(QColor(0, 0, 0, int(0.15 * 255)), 0.5));
    for (const CropGeometry::Corner corner : CropGeometry::allCorners()) {
        const QPointF at = CropGeometry::point(corner, r);
        // The quarter-point inset makes room for half of the 0.5-wide outline, so the dot measures
        // `dotSize` across with its outline.
        painter.drawEllipse(QRectF(at.x() - dotSize / 2 + 0.25, at.y() - dotSize / 2 + 0.25, dotSize - 0.5, dotSize - 0.5));
    }
}

CropOverlay::Grab CropOverlay::grab(const QPointF &pos) const
{
    const QRectF r = pixelRect();
    const double half = m_handleHit / 2;
    // The handles lie above the box: a corner wins where both could take the press.
    for (const CropGeometry::Corner corner : CropGeometry::allCorners()) {
        const QPointF at = CropGeometry::point(corner, r);
        // The cast relies on `Grab` listing its corners in the same order as
        // `CropGeometry::Corner`: bottomLeft is 2 there and 2 + 2 = 4 here. `mousePressEvent`
        // undoes it the same way, so both enums must be reordered together.
        if (std::abs(pos.x() - at.x()) <= half && std::abs(pos.y() - at.y()) <= half)
            return Grab(int(Grab::topLeft) + int(corner));
    }
    return r.contains(pos) ? Grab::box : Grab::nothing;
}

void CropOverlay::mousePressEvent(QMouseEvent *event)
{
    const Grab grabbed = event->button() == Qt::LeftButton ? grab(event->position()) : Grab::nothing;
    if (grabbed == Grab::nothing) {
        event->ignore();
        return;
    }
    m_pressAt = event->position();
    m_corner.reset();
    if (grabbed != Grab::box)
        m_corner = CropGeometry::Corner(int(grabbed) - int(Grab::topLeft));
    m_dragging = false;
    event->accept();
}

void CropOverlay::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressAt)
        return;
    const QPointF t = event->position() - *m_pressAt;
    if (!m_dragging && std::hypot(t.x(), t.y()) < dragThreshold)
        return;
    m_dragging = true;
    // The base is taken once, when the drag passes the threshold, and kept until the commit; a
    // `setCropNorm` in between does not shift it.
    if (!m_startRect)
        m_startRect = m_cropNorm;
    const QRectF base = *m_startRect;
    // Every update starts again from the same base with the whole translation, so nothing accumulates.
    const QSizeF delta(t.x() / std::max(width(), 1), t.y() / std::max(height(), 1));
    QRectF next;
    if (m_corner) {
        // The translation is added to the corner itself, not to the pointer's position, so
        // grabbing a handle off-centre does not make the corner jump to the pointer.
        const QPointF start = CropGeometry::point(*m_corner, base);
        next = CropGeometry::resize(base, *m_corner, start + QPointF(delta.width(), delta.height()), normAspect());
    } else {
        next = CropGeometry::move(base, delta);
    }
    // Must be read before `m_dragRect` changes, since `pixelRect` follows it; otherwise the old
    // box's area would be left out of the repaint.
    const QRect dirty = pixelRect().toAlignedRect();
    m_dragRect = next;
    // Only the band the box sweeps (and its handles) needs painting again.
    const int pad = int(std::max(m_handleHit, dotSize)) + 2;
    update(dirty.united(pixelRect().toAlignedRect()).adjusted(-pad, -pad, pad, pad));
}

void CropOverlay::mouseReleaseEvent(QMouseEvent *)
{
    if (!m_pressAt)
        return;
    m_pressAt.reset();
    m_dragging = false;
    commit();
}

void CropOverlay::commit()
{
    // The drag state is cleared and the new box stored before the callback runs, so a callback
    // that calls `setCropNorm` finds no drag under way. A click that never passed the threshold
    // has no live box and commits nothing.
    const std::optional<QRectF> live = m_dragRect;
    m_dragRect.reset();
    m_startRect.reset();
    if (live) {
        m_cropNorm = *live;
        if (m_onCommit)
            m_onCommit(*live);
    }
    update();
}
