#pragma once

#include "UI/Shell/DragClassification.h"

#include "Platform/Core/WorkQueue.h"

#include <QList>
#include <QObject>
#include <QUrl>

#include <optional>

class BackgroundWork;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;
class QWidget;

/// The drop target of the whole main window. It makes `window` accept drops and watches its drag events:
/// while files are dragged over it, it announces their summary, answers copy when some of them could be
/// taken and forbidden otherwise, and on a drop hands on the openable files (local regular files, or links
/// to one under their own name) in drag order. It never decides what a tool does with them. A drop that
/// leaves nothing to take only ends the drag.
///
/// A drag of up to `inlineLimit` files is looked at as it arrives. A longer one is looked at on a worker, so
/// that thousands of status look-ups never hold up the window: meanwhile its first `inlineLimit` files answer
/// the platform (any file that could be taken makes the whole drag acceptable), and its summary is announced
/// once the whole list has been looked at. A long drop's files are sorted out on a worker as well and handed
/// on (or the drag ended) when they are. GUI thread; a child of `window`.
class WindowDropDelegate final : public QObject {
    Q_OBJECT

public:
    /// The files a drag shows as previews, at most.
    static constexpr int maxPreviews = 3;
    /// The most files a drag may hold to be looked at on the GUI thread; a few dozen status look-ups cost
    /// well under a millisecond.
    static constexpr int inlineLimit = 64;

    explicit WindowDropDelegate(QWidget *window);
    ~WindowDropDelegate() override;

    /// The summary of the drag over the window, none outside one or while a long drag is still looked at.
    const std::optional<DragClassification> &current() const { return m_current; }

Q_SIGNALS:
    /// A drag came over the window: its summary and up to `maxPreviews` openable files, in drag order.
    void dragEntered(const DragClassification &summary, const QList<QUrl> &previewUrls);
    /// The drag left the window, or was dropped with nothing to take.
    void dragEnded();
    /// A drop's openable files, in drag order; never empty. Whoever takes them ends the drag's display.
    void filesDropped(const QList<QUrl> &urls);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void enter(QDragMoveEvent *event);
    void move(QDragMoveEvent *event);
    void leave();
    void drop(QDropEvent *event);
    void announce(const DragClassification &summary, const QList<QUrl> &previews);
    void takeLater(const QList<QUrl> &urls, bool needsLook, bool wasShown);
    static void answer(QDragMoveEvent *event, bool acceptable);

    QWidget *m_window;
    // One look at a time, in the light lane: a drag's look never waits behind the thumbnails, and a large
    // drop's probes give the lane back after each file.
    WorkQueue m_looks;
    BackgroundWork *m_look; // the summary of a long drag over the window
    BackgroundWork *m_take; // the openable files of a long drop
    std::optional<DragClassification> m_current;
    bool m_looking = false;          // a long drag's summary is being worked out
    bool m_sampleAcceptable = false; // meanwhile: whether its first files hold one that could be taken
};
