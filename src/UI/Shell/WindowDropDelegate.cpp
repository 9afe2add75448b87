#include "UI/Shell/WindowDropDelegate.h"

#include "App/OpenableFiles.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

#include <algorithm>

namespace {

bool hasFileUrl(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl &url) { return url.isLocalFile(); });
}

QList<QUrl> previews(const QList<QUrl> &urls)
{
    QList<QUrl> shown;
    for (const QUrl &url : urls) {
        if (shown.size() == WindowDropDelegate::maxPreviews)
            break;
        if (OpenableFiles::isOpenable(url))
            shown.append(url);
    }
    return shown;
}

} // namespace

WindowDropDelegate::WindowDropDelegate(QWidget *window) : QObject(window), m_window(window)
{
    m_window->setAcceptDrops(true);
    m_window->installEventFilter(this);
}

bool WindowDropDelegate::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter: enter(static_cast<QDragEnterEvent *>(event)); return true;
    case QEvent::DragMove: move(static_cast<QDragMoveEvent *>(event)); return true;
    case QEvent::DragLeave: leave(); return true;
    case QEvent::Drop: drop(static_cast<QDropEvent *>(event)); return true;
    default: return false;
    }
}

void WindowDropDelegate::enter(QDragMoveEvent *event)
{
    if (!hasFileUrl(event->mimeData())) {
        event->ignore();
        return;
    }
    const QList<QUrl> urls = event->mimeData()->urls();
    m_current = DragClassifier::classify(urls);
    // Qt delivers the drag's moves, its leave and its drop only to a window that accepted the enter, and the
    // refusing overlay must still go away when the drag leaves: a refused drag is accepted with no action,
    // and the moves that follow answer forbidden.
    event->accept();
    event->setDropAction(m_current->hasAcceptable() && (event->possibleActions() & Qt::CopyAction) ? Qt::CopyAction
                                                                                                  : Qt::IgnoreAction);
    Q_EMIT dragEntered(*m_current, previews(urls));
}

void WindowDropDelegate::move(QDragMoveEvent *event)
{
    if (!hasFileUrl(event->mimeData())) {
        event->ignore();
        return;
    }
    // Outside a recorded drag (one already dropped), a fresh look answers without being kept.
    const bool acceptable = m_current ? m_current->hasAcceptable()
                                      : DragClassifier::classify(event->mimeData()->urls()).hasAcceptable();
    answer(event, acceptable);
}

void WindowDropDelegate::leave()
{
    if (!m_current)
        return;
    m_current.reset();
    Q_EMIT dragEnded();
}

void WindowDropDelegate::drop(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    const bool acceptable = m_current ? m_current->hasAcceptable()
                                      : hasFileUrl(data) && DragClassifier::classify(data->urls()).hasAcceptable();
    const QList<QUrl> files = acceptable ? OpenableFiles::filter(data->urls()) : QList<QUrl>();
    const bool wasShown = m_current.has_value();
    m_current.reset();
    if (files.isEmpty()) {
        event->ignore();
        if (wasShown)
            Q_EMIT dragEnded();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    Q_EMIT filesDropped(files);
}

void WindowDropDelegate::answer(QDragMoveEvent *event, bool acceptable)
{
    if (acceptable && (event->possibleActions() & Qt::CopyAction)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}
