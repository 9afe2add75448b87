/*
 * Draws a checkable button as a knob sliding along a capsule. Changes of the checked state end in
 * follow(), which animates m_knob between 0 and 1; an animation step asks for a repaint, and
 * painting takes both the knob's place and the track's colour from that one number.
 */
#include "DesignSystem/Kit/Switch.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Kit/Animator.h"
#include "DesignSystem/Shape.h"

#include <QPainter>

namespace pv {

Switch::Switch(QWidget *parent) : Button(parent), m_animator(new Animator(this))
{
    setCheckable(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    follow();
}

QSize Switch::sizeHint() const { return QSize(32, 18); }

QSize Switch::minimumSizeHint() const { return sizeHint(); }

bool Switch::hitButton(const QPoint &pos) const { return rect().contains(pos); }

void Switch::checkStateSet()
{
    Button::checkStateSet();
    follow();
}

// Qt calls this for a click and checkStateSet for setChecked, so both start the slide.
void Switch::nextCheckState()
{
    Button::nextCheckState();
    follow();
}

void Switch::follow()
{
    m_animator->animate(QStringLiteral("knob"), isChecked() ? 1.0 : 0.0, Motion::snappy, [this](const QVariant &v) {
        m_knob = v.toDouble();
        update();
    });
}

void Switch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.4);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    QColor off = color(this, Palette::quaternary);
    // Doubling the alpha can pass 1, hence the cap.
    off.setAlphaF(std::min(1.0f, off.alphaF() * 2));
    QColor on = Palette::accent;
    // Blend the track from off to on with the knob, so the colour follows the slide.
    painter.fillPath(shape::capsule(track), mixed(off, on, m_knob));
    const double diameter = track.height() - 4;
    // At 32 by 18 the track is 30 by 16 from 1 and the knob 12 wide, so x runs from 3 to 17.
    const double x = track.left() + 2 + (track.width() - 4 - diameter) * m_knob;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 2, diameter, diameter));
    if (hasFocus()) {
        painter.setPen(QPen(Palette::accent.lighter(130), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape::capsule(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5)));
    }
}

} // namespace pv
