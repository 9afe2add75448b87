#pragma once

#include "UI/Shell/DragClassification.h"

#include <QList>
#include <QObject>
#include <QUrl>

#include <optional>

class QDragMoveEvent;
class QDropEvent;
class QMimeData;
class QWidget;

/// The drop target of the whole main window. It makes `window` accept drops and watches its drag events:
/// while files are dragged over it, it announces their summary, answers copy when some of them could be
/// taken and forbidden otherwise, and on a drop hands on the openable files (local regular files, or links
/// to one under their own name) in drag order. It never decides what a tool does with them. A drop that
/// leaves nothing to take only ends the drag. GUI thread; a child of `window`.
class WindowDropDelegate final : public QObject {
    Q_OBJECT

public:
    /// The files a drag shows as previews, at most.
    static constexpr int maxPreviews = 3;

    explicit WindowDropDelegate(QWidget *window);

    /// The summary of the drag over the window, none outside one.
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
    static void answer(QDragMoveEvent *event, bool acceptable);

    QWidget *m_window;
    std::optional<DragClassification> m_current;
};
