/*
 * Turns hover, check, palette and enabled changes into a fill colour and paints it as a rounded
 * rect. Those handlers go through refreshBackground, which asks the background callback for a
 * colour and has the animator write m_fill value by value, with a repaint for each. paintEvent
 * only reads m_fill, and painting and hit testing share one outline.
 */
#include "DesignSystem/Kit/Button.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Kit/Animator.h"
#include "DesignSystem/Kit/ButtonAccessible.h"
#include "DesignSystem/Shape.h"
#include "DesignSystem/Surface.h"

#include <QChildEvent>
#include <QLayout>
#include <QPainter>

namespace pv {

Button::Button(QWidget *parent) : QAbstractButton(parent), m_animator(new Animator(this))
{
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    ButtonAccessible::install();
}

void Button::setRadius(double radius)
{
    m_radius = radius;
    update();
}

void Button::setBackground(Background background)
{
    m_background = std::move(background);
    refreshBackground();
}

void Button::refreshBackground()
{
    // Calling an empty std::function would throw, so a button without a background counts as
    // clear.
    const std::optional<Dyn> wanted = m_background ? m_background(*this) : std::nullopt;
    QColor target = wanted ? color(this, *wanted) : QColor(Qt::transparent);
    if (!wanted && m_fill.alpha() > 0) {
        // Fade the present colour out rather than through black.
        target = m_fill;
        // Only alpha moves: a fill of (200, 30, 30, 255) heads for (200, 30, 30, 0).
        target.setAlpha(0);
    }
    m_animator->animate(QStringLiteral("fill"), target, Motion::snappy, [this](const QVariant &value) {
        m_fill = value.value<QColor>();
        update();
    });
}

QSize Button::sizeHint() const { return layout() ? layout()->sizeHint() : QSize(44, 28); }

QSize Button::minimumSizeHint() const { return layout() ? layout()->minimumSize() : QSize(16, 16); }

QPainterPath Button::outline() const { return shape::rounded(QRectF(rect()), m_radius); }

void Button::paintEvent(QPaintEvent *)
{
    // The hover fill lies under the label's texts.
    surface::note(this, QRectF(rect()), m_fill);
    // Comes after the note, so a fill that has faded to clear is still reported.
    if (m_fill.alpha() == 0 && !hasFocus())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outline(), m_fill);
    if (hasFocus() && focusPolicy() != Qt::NoFocus) {
        painter.setPen(QPen(Palette::accent, 2));
        // The pen is centred on its path: the inset of 1 keeps the 2 wide ring from being clipped
        // at the widget's edge.
        painter.drawPath(shape::rounded(QRectF(rect()).adjusted(1, 1, -1, -1), m_radius));
    }
}

bool Button::hitButton(const QPoint &pos) const { return outline().contains(QPointF(pos)); }

void Button::enterEvent(QEnterEvent *event)
{
    // Set before the refresh, since the background callback may read isHovered().
    m_hovered = true;
    refreshBackground();
    QAbstractButton::enterEvent(event);
}

void Button::leaveEvent(QEvent *event)
{
    m_hovered = false;
    refreshBackground();
    QAbstractButton::leaveEvent(event);
}

// The child may still be under construction when it is announced, so only its QWidget part is
// relied on.
void Button::childEvent(QChildEvent *event)
{
    // The label's parts are decoration: clicks anywhere belong to the button.
    if (event->added() && event->child()->isWidgetType())
        static_cast<QWidget *>(event->child())->setAttribute(Qt::WA_TransparentForMouseEvents);
    QAbstractButton::childEvent(event);
}

void Button::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange)
        refreshBackground();
    QAbstractButton::changeEvent(event);
}

void Button::checkStateSet()
{
    QAbstractButton::checkStateSet();
    refreshBackground();
}

// Qt leaves out checkStateSet when setChecked is called from within nextCheckState, so a click
// needs its own refresh, after the base has changed the check.
void Button::nextCheckState()
{
    QAbstractButton::nextCheckState();
    refreshBackground();
}

} // namespace pv
