/*
 * Filters a view's mouse events, keeping the point of a left press until a move goes far enough,
 * then looks up the file at that point and starts its drag.
 */
#include "UI/Components/OutputDrag.h"

#include "Platform/Desktop/Desktop.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

OutputDrag::OutputDrag(pv::Desktop &desktop, QWidget *view, Locate locate)
    : QObject(view), m_desktop(desktop), m_view(view), m_locate(std::move(locate))
{
    view->installEventFilter(this);
}

OutputDrag *OutputDrag::wholeView(pv::Desktop &desktop, QWidget *view, QUrl file)
{
    // The rectangle is read when a drag starts, so it follows resizes of the view.
    return new OutputDrag(desktop, view, [view, file = std::move(file)](const QPoint &) {
        return std::optional(Source{file, view->rect()});
    });
}

bool OutputDrag::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_view)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (const auto *press = static_cast<QMouseEvent *>(event); press->button() == Qt::LeftButton)
            m_pressAt = press->position().toPoint();
        break;
    case QEvent::MouseMove: {
        const auto *move = static_cast<QMouseEvent *>(event);
        // With a start distance of 10, a move of 6 across and 4 down measures 10 and starts the
        // drag.
        if (!m_pressAt || !(move->buttons() & Qt::LeftButton)
            || (move->position().toPoint() - *m_pressAt).manhattanLength() < QApplication::startDragDistance())
            break;
        const std::optional<Source> source = m_locate(*m_pressAt);
        // Cleared whether or not a file is found, so one press asks m_locate at most once.
        m_pressAt.reset();
        if (!source || source->file.isEmpty())
            break;
        m_desktop.dragFiles(m_view, {source->file}, m_view->grab(source->area));
        // Only the move that starts a drag is kept from the view.
        return true;
    }
    case QEvent::MouseButtonRelease:
        m_pressAt.reset();
        break;
    default:
        break;
    }
    return false;
}
