#pragma once

#include "UI/Subtitles/CaptionListDelegate.h"

#include "UI/Components/PaintedListAccessible.h"

#include <QListView>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTimer>
#include <QUuid>

#include <functional>
#include <optional>

class CaptionListModel;
class CaptionRow;
class QPropertyAnimation;
class QUndoStack;
class SubtitlesModel;

/// The scrolling list of a subtitle model's captions: every row is painted, and one live `CaptionRow` sits
/// over the row being worked in, the selected caption's unless the keyboard is in another row. A click on a
/// painted row moves the live row there and hands it the click; Tab and Shift+Tab walk on from one row's
/// controls to the next row's. It follows the active caption while the model lets it
/// (`shouldFollowActiveCaption`) and the owner does not hold it still, gliding that row to the middle;
/// `scrollTo` does the same on request. A wheel over the list or a pressed scroll bar pauses following until
/// 250 ms pass without either; the list's own scrolling never does. A screen reader reads every row as an item
/// (its time and text, and "Playing", "Selected" or "Matches the search"), the live row's item holding its
/// controls. GUI thread; the model and the undo stack outlive the list.
class CaptionList final : public QListView, public PaintedList {
    Q_OBJECT

public:
    static constexpr int spacing = CaptionListDelegate::spacing;
    static constexpr int scrollIdleMs = 250;

    CaptionList(SubtitlesModel &model, QUndoStack *undo, QWidget *parent = nullptr);
    ~CaptionList() override;

    /// The lower-cased search text the rows tint their matches by; empty while search is closed.
    void setSearchQuery(const QString &query);
    /// While true (a search or go-to bar is open), playback does not move the list.
    void setHeld(bool held) { m_held = held; }
    using QListView::scrollTo;
    /// Glides the row of `id` to the middle of the list.
    void scrollTo(const QUuid &id);
    /// The live row, when it shows `id`.
    CaptionRow *row(const QUuid &id) const;
    /// Moves the live row onto `id`'s row, as a click on that row does, and gives it back (none for an
    /// unknown caption).
    CaptionRow *openRow(const QUuid &id);
    CaptionListModel *rows() const { return m_rows; }
    /// Where the row of `id` starts in the list's content, or nothing.
    std::optional<int> offsetOf(const QUuid &id) const;
    /// The scroll position that centres `id`'s row.
    int centredValue(const QUuid &id) const;
    /// The height of all the rows.
    int contentHeight() const { return contentsSize().height(); }
    /// Whether a glide is under way.
    bool isGliding() const;

    QModelIndex rowOf(const QWidget *editor) const override;
    /// Puts the live row on `index` and the keyboard on its first control.
    void focusRow(const QModelIndex &index) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    CaptionRow *liveRow() const;
    /// Puts the live row on `to`. `beforeOldGoes` runs on the new row while the old one is still there: focus
    /// moved into the new row then leaves the old one by itself (which commits its edit) rather than wander
    /// off when the old row is taken away.
    CaptionRow *placeLiveRow(const QModelIndex &to, const std::function<void(CaptionRow *)> &beforeOldGoes = {});
    /// The live row belongs on the selected caption's row, unless the keyboard is in it.
    void followSelection();
    void captionsChanged();
    void activeChanged();
    void userScrolled();
    /// Hands a mouse event on the viewport to the live row's widget at its position.
    bool forward(QMouseEvent *event, QWidget *target);

    SubtitlesModel &m_model;
    CaptionListModel *m_rows;
    CaptionListDelegate *m_delegate;
    QPersistentModelIndex m_live; // the row the live `CaptionRow` sits on
    QPointer<QWidget> m_pressed;  // the live row's widget a press on a painted row was handed to
    bool m_held = false;
    QPropertyAnimation *m_glide;
    QTimer m_scrollIdle;
};
