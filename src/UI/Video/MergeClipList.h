#pragma once

#include "UI/Components/PaintedListAccessible.h"

#include "Model/FileItem.h"

#include <QListView>
#include <QPersistentModelIndex>
#include <QPointer>

#include <optional>

class AppModel;
class MergeClipDelegate;
class MergeClipRow;
class MergeClipsModel;
class QMimeData;
class ThumbnailCache;

/// The clips to merge, in the order they are joined, as a list over `MergeClipsModel`: every row is painted
/// (laid out a batch per turn of the event loop, so hundreds of clips appear at once), and the row in use (the
/// current row: the one under the pointer, or the one holding the keyboard focus) gets the real
/// `MergeClipRow`, which a moved clip keeps. A press on a painted row brings the live row there and hands it
/// the press. The list is as tall as its rows and never scrolls itself; the stage editor's scroll view around
/// it does, and only the rows in sight are painted. A drag of a listed clip's id over a row marks its top edge;
/// dropping it there moves the clip just before that row (`AppModel::moveFile`); anything else is refused.
/// Tab walks the rows' remove buttons top to bottom and leaves the list past the first and the last. A screen
/// reader reads each row as a list item ("2. holiday.mp4", described by the row's facts), the live row's item
/// holding its controls. GUI thread; the models and the cache outlive the list.
class MergeClipList final : public QListView, public PaintedList {
    Q_OBJECT

public:
    MergeClipList(AppModel &app, ThumbnailCache &thumbnails, QWidget *parent = nullptr);

    /// Shows `files` in their order; the live row stays with its clip while that is listed.
    void setFiles(const QList<FileItem> &files);

    MergeClipsModel *clips() const { return m_clips; }
    MergeClipDelegate *delegate() const { return m_delegate; }
    /// The live row, on the current row (null while the list is empty).
    MergeClipRow *liveRow() const;
    /// The row a drag of a listed clip hovers over, or an invalid index.
    QModelIndex dropTarget() const { return m_target; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void scrollTo(const QModelIndex &, ScrollHint = EnsureVisible) override {} // the stage's scroll view does

    QModelIndex rowOf(const QWidget *editor) const override;
    /// Brings the live row onto `index` and the keyboard onto its remove button.
    void focusRow(const QModelIndex &index) override;

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void focusInEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    /// Makes `row` the current row; with `focus`, its remove button takes the keyboard.
    void moveTo(int row, bool focus, Qt::FocusReason reason = Qt::OtherFocusReason);
    bool holdsFocus() const;
    /// Holds the keyboard on the list itself while the live row may go.
    void parkFocus();
    /// The listed clip a drop would move, or none (refused).
    std::optional<QUuid> acceptableId(const QMimeData *data) const;
    void setTarget(const QModelIndex &index);
    /// Hands a mouse event on the viewport to the live row's widget `target` at its position.
    void forward(QMouseEvent *event, QWidget *target);

    AppModel &m_app;
    MergeClipsModel *m_clips;
    MergeClipDelegate *m_delegate;
    QPersistentModelIndex m_open;
    QPersistentModelIndex m_target;
    QPointer<QWidget> m_pressed; // the live row's widget a press on a painted row was handed to
    bool m_moving = false;
};
