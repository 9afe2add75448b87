#include "DesignSystem/Kit/FocusReveal.h"

#include <QApplication>
#include <QEvent>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>

namespace pv {

namespace {

/// What of `widget` must be in sight, in `content`'s coordinates: its text cursor where it has one (a long
/// text field), else the whole widget.
QRect focusArea(QWidget *widget, const QWidget *content)
{
    const QRect cursor = widget->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QRect plain = widget->QWidget::inputMethodQuery(Qt::ImCursorRectangle).toRect();
    if (cursor.isValid() && cursor != plain)
        return QRect(widget->mapTo(content, cursor.topLeft()), cursor.size());
    return QRect(widget->mapTo(content, QPoint(0, 0)), widget->size());
}

} // namespace

FocusReveal::FocusReveal(QWidget *scope) : QObject(scope), m_scope(scope)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focused(now); });
}

void FocusReveal::reveal(QWidget *widget, const QWidget *scope)
{
    for (QWidget *ancestor = widget->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        auto *area = qobject_cast<QScrollArea *>(ancestor);
        if (area && area->widget() && area->widget()->isAncestorOf(widget)) {
            const QRect wanted = focusArea(widget, area->widget());
            const QRect visible(-area->widget()->pos(), area->viewport()->size());
            // Larger than the view and partly in it already: scrolling would only jump away from where the
            // person is looking.
            const bool larger = wanted.height() > visible.height() || wanted.width() > visible.width();
            if (!(larger && visible.intersects(wanted)))
                area->ensureWidgetVisible(widget);
        }
        if (ancestor == scope)
            break;
    }
}

void FocusReveal::focused(QWidget *widget)
{
    if (!widget || !m_scope->isAncestorOf(widget))
        return;
    if (QApplication::mouseButtons() == Qt::NoButton) {
        reveal(widget, m_scope);
        return;
    }
    // Scrolling now would move the pressed widget away from the pointer, and the release would miss it.
    if (!m_pressed)
        qApp->installEventFilter(this);
    m_pressed = widget;
}

bool FocusReveal::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && QApplication::mouseButtons() == Qt::NoButton) {
        qApp->removeEventFilter(this);
        // Once the release has reached its widget.
        QTimer::singleShot(0, this, [this, widget = m_pressed] {
            if (widget && widget->hasFocus() && m_scope->isAncestorOf(widget))
                reveal(widget, m_scope);
        });
        m_pressed = nullptr;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace pv
