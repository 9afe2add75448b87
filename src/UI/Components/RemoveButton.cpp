/*
 * Draws a dark disc with a white cross and runs the given action on a click. circle() gives the
 * geometry for both painting and hit testing, so what is seen is what can be clicked.
 */
#include "UI/Components/RemoveButton.h"

#include "DesignSystem/Symbols.h"

#include <QPainter>
#include <QPainterPath>

RemoveButton::RemoveButton(std::function<void()> action, QWidget *parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("removeButton"));
    setToolTip(QStringLiteral("Remove from the list"));
    setAccessibleName(QStringLiteral("Remove"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(diameter, diameter);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
}

QRectF RemoveButton::circle() const
{
    // The 10 is half the diameter. The floating-point centre is used because QRect's integer
    // centre of a 20-px square is 9, not 10.
    return QRectF(QPointF(0, 0), QSizeF(diameter, diameter)).translated(QRectF(rect()).center() - QPointF(10, 10));
}

void RemoveButton::paint(QPainter &painter, const QRectF &circle)
{
    // The painter may be the caller's, so its pen, brush and hints are put back at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, int(0.55 * 255)));
    painter.drawEllipse(circle);
    constexpr int cross = 10;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap mark = pv::symbolPixmap(QStringLiteral("xmark"), cross, Qt::white, ratio);
    // In a 20-px circle the cross spans 5 to 15 each way. The source is the pixmap's full pixel
    // rectangle, so a denser pixmap still fills the same area.
    painter.drawPixmap(QRectF(circle.center() - QPointF(cross / 2.0, cross / 2.0), QSizeF(cross, cross)), mark,
                       QRectF(mark.rect()));
    painter.restore();
}

void RemoveButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, circle());
}

bool RemoveButton::hitButton(const QPoint &pos) const
{
    // The widget's corners lie outside: (1, 1) is about 12.7 from the centre, beyond the radius of
    // 10.
    QPainterPath path;
    path.addEllipse(circle());
    return path.contains(pos);
}
