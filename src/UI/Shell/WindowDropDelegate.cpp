#include "UI/Shell/WindowDropDelegate.h"

#include "App/Background/BackgroundWork.h"
#include "App/OpenableFiles.h"
#include "Platform/Core/CancelToken.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMimeDatabase>
#include <QWidget>

namespace {

/// The local file URLs a drag offers, in its order; empty when it offers none. Web addresses count nowhere:
/// a drag's summary, its previews and a drop's files all leave them out.
QList<QUrl> localFiles(const QMimeData *data)
{
    QList<QUrl> files;
    if (!data || !data->hasUrls())
        return files;
    const QList<QUrl> urls = data->urls();
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            files.append(url);
    }
    return files;
}

QList<QUrl> previews(const QList<QUrl> &urls, const CancelToken &cancel = CancelToken::none())
{
    QList<QUrl> shown;
    for (const QUrl &url : urls) {
        if (shown.size() == WindowDropDelegate::maxPreviews)
            break;
        cancel.throwIfCancelled();
        if (OpenableFiles::isOpenable(url))
            shown.append(url);
    }
    return shown;
}

/// A long drag's look, made on the worker.
struct Look {
    DragClassification summary;
    QList<QUrl> previews;
};

} // namespace

WindowDropDelegate::WindowDropDelegate(QWidget *window)
    : QObject(window),
      m_window(window),
      m_looks(BackgroundWork::lane(BackgroundWork::Lane::light)),
      m_look(new BackgroundWork(m_looks, this)),
      m_take(new BackgroundWork(m_looks, this))
{
    // The type database loads on its first use, which takes a few milliseconds: here, rather than in the
    // GUI thread's look at the first files of the first drag.
    m_looks.post([] { QMimeDatabase().mimeTypesForFileName(QStringLiteral("x.mp4")); });
    m_window->setAcceptDrops(true);
    m_window->installEventFilter(this);
}

WindowDropDelegate::~WindowDropDelegate()
{
    // Work still running stops at its next file, and what it finds is dropped.
    m_look->invalidate();
    m_take->invalidate();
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
    const QList<QUrl> urls = localFiles(event->mimeData());
    if (urls.isEmpty()) {
        event->ignore();
        return;
    }
    m_look->invalidate();
    m_looking = false;
    m_current.reset();
    // Qt delivers the drag's moves, its leave and its drop only to a window that accepted the enter, and the
    // refusing overlay must still go away when the drag leaves: a refused drag is accepted with no action,
    // and the moves that follow answer forbidden.
    event->accept();
    const auto setAction = [event](bool acceptable) {
        event->setDropAction(acceptable && (event->possibleActions() & Qt::CopyAction) ? Qt::CopyAction
                                                                                      : Qt::IgnoreAction);
    };
    if (urls.size() <= inlineLimit) {
        const DragClassification summary = DragClassifier::classify(urls);
        setAction(summary.hasAcceptable());
        announce(summary, previews(urls));
        return;
    }
    m_looking = true;
    m_sampleAcceptable = DragClassifier::classify(urls.first(inlineLimit)).hasAcceptable();
    setAction(m_sampleAcceptable);
    m_look->run<Look>(
        [urls](const CancelToken &cancel) {
            return Look{DragClassifier::classify(urls, cancel), previews(urls, cancel)};
        },
        [this](Look look) {
            m_looking = false;
            announce(look.summary, look.previews);
        });
}

void WindowDropDelegate::announce(const DragClassification &summary, const QList<QUrl> &previews)
{
    m_current = summary;
    Q_EMIT dragEntered(summary, previews);
}

void WindowDropDelegate::move(QDragMoveEvent *event)
{
    // A recorded drag answers from what is known of it (its list cannot change while it lasts); outside one
    // (a drag already dropped), a fresh look at its first files answers without being kept.
    if (m_current) {
        answer(event, m_current->hasAcceptable());
    } else if (m_looking) {
        answer(event, m_sampleAcceptable);
    } else {
        const QList<QUrl> urls = localFiles(event->mimeData());
        if (urls.isEmpty())
            event->ignore();
        else
            answer(event, DragClassifier::classify(urls.mid(0, inlineLimit)).hasAcceptable());
    }
}

void WindowDropDelegate::leave()
{
    const bool wasShown = m_current || m_looking;
    m_look->invalidate();
    m_looking = false;
    m_current.reset();
    if (wasShown)
        Q_EMIT dragEnded();
}

void WindowDropDelegate::drop(QDropEvent *event)
{
    const std::optional<DragClassification> summary = m_current;
    const bool wasShown = m_current || m_looking;
    m_look->invalidate();
    m_looking = false;
    m_current.reset();

    const QList<QUrl> urls = localFiles(event->mimeData());
    QList<QUrl> files;
    if (urls.size() > inlineLimit) {
        if (!summary || summary->hasAcceptable()) {
            event->setDropAction(Qt::CopyAction);
            event->accept();
            takeLater(urls, !summary, wasShown);
            return;
        }
    } else if (summary ? summary->hasAcceptable() : !urls.isEmpty() && DragClassifier::classify(urls).hasAcceptable()) {
        files = OpenableFiles::filter(urls);
    }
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

void WindowDropDelegate::takeLater(const QList<QUrl> &urls, bool needsLook, bool wasShown)
{
    // Dropped before its look came back (or without a drag): the whole list decides, as it would have.
    m_take->run<QList<QUrl>>(
        [urls, needsLook](const CancelToken &cancel) {
            if (needsLook && !DragClassifier::classify(urls, cancel).hasAcceptable())
                return QList<QUrl>();
            return OpenableFiles::filter(urls, cancel);
        },
        [this, wasShown](QList<QUrl> files) {
            if (!files.isEmpty())
                Q_EMIT filesDropped(files);
            else if (wasShown)
                Q_EMIT dragEnded();
        });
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
