/*
 * Covers the root with a child widget and keeps one panel placed inside it. The constructor takes
 * the panel over, sizes the layer and places the panel before showing either; root resizes, seen
 * through an event filter, and layout requests lead back to place. Outside presses and Escape both
 * end in dismiss.
 */
#include "DesignSystem/Kit/PopoverLayer.h"

#include "DesignSystem/Kit/FocusReveal.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>

#include <algorithm>

namespace pv {

PopoverLayer *PopoverLayer::open(QWidget *root, QWidget *panel, const QWidget *anchor, Side side)
{
    return new PopoverLayer(root, panel, anchor, side);
}

PopoverLayer::PopoverLayer(QWidget *root, QWidget *panel, const QWidget *anchor, Side side)
    : QWidget(root), m_root(root), m_panel(panel), m_anchor(anchor), m_side(side)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    panel->setParent(this);
    root->installEventFilter(this);
    // Has to come before place, which measures the layer's own rect for the room it may use.
    setGeometry(root->rect());
    place();
    panel->show();
    raise();
    show();
    setFocus(Qt::PopupFocusReason);
    new FocusReveal(this);
}

QSize PopoverLayer::panelSize() const
{
    QSize wanted = m_panel->sizeHint();
    if (!wanted.isValid())
        wanted = m_panel->size();
    wanted = wanted.expandedTo(m_panel->minimumSize()).boundedTo(m_panel->maximumSize());
    // Applied last, so the window's room wins over the panel's minimum: a 400 by 300 layer caps
    // the result at 384 by 284.
    return wanted.boundedTo(rect().size() - QSize(2 * margin, 2 * margin));
}

void PopoverLayer::place()
{
    if (!m_panel || m_placing)
        return;
    // Setting the panel's geometry lays it out again, which may ask for another placement.
    const QScopedValueRollback placing(m_placing, true);
    const QSize size = panelSize();
    QPoint at(margin, margin);
    if (m_anchor && m_root) {
        const QPoint anchorTopLeft = m_anchor->mapTo(m_root->window(), QPoint(0, 0));
        const QPoint inRoot = m_root->mapFrom(m_root->window(), anchorTopLeft);
        const int above = inRoot.y() - gap - size.height();
        // With the anchor at y 100, a panel 80 high gets y 14 and goes above; one 90 high would
        // get 4, under the margin, and goes below.
        const bool goesAbove = m_side == Side::aboveWhenRoom && above >= margin;
        at = QPoint(inRoot.x(), goesAbove ? above : inRoot.y() + m_anchor->height() + gap);
    }
    // The inner max keeps the upper bound from dropping under the lower one, which std::clamp does
    // not allow. In a layer 400 wide, a panel 200 wide wanted at x 300 lands at 192.
    at.setX(std::clamp(at.x(), margin, std::max(margin, width() - margin - size.width())));
    at.setY(std::clamp(at.y(), margin, std::max(margin, height() - margin - size.height())));
    m_panel->setGeometry(QRect(at, size));
}

void PopoverLayer::dismiss()
{
    if (m_closing)
        return;
    // Set before closed is emitted, so a slot that calls dismiss again returns at once.
    m_closing = true;
    hide();
    if (m_root)
        m_root->removeEventFilter(this);
    Q_EMIT closed();
    deleteLater();
}

bool PopoverLayer::event(QEvent *event)
{
    // The panel asks for a new layout when its size hint changes (content shown, hidden or grown).
    if (event->type() == QEvent::LayoutRequest)
        place();
    return QWidget::event(event);
}

bool PopoverLayer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_root && event->type() == QEvent::Resize) {
        setGeometry(m_root->rect());
        place();
    }
    return QWidget::eventFilter(watched, event);
}

void PopoverLayer::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // A click the panel's own widgets left alone is still inside the panel.
    if (m_panel && m_panel->geometry().contains(event->position().toPoint()))
        return;
    dismiss();
}

void PopoverLayer::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace pv
