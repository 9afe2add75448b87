#pragma once

#include "UI/AI/DuplicateGroupCard.h"

#include "UI/Components/PaintedListAccessible.h"

#include <QListView>
#include <QPersistentModelIndex>

class DuplicateSetDelegate;
class DuplicateSetsModel;
class ThumbnailCache;

/// The sets of duplicates, one card per set, as a list over `DuplicateSetsModel`: every card is painted, and
/// the set in use (the current row: the one under the pointer, or the one holding the keyboard focus) gets
/// its card's real controls. The list is as tall as its rows and never scrolls itself; the screen's scroll
/// view around it does, and only the rows in sight are painted. A click on a painted card does what the same
/// click on its controls does. Tab walks the controls set by set and leaves the list past the first and the
/// last set. A screen reader reads each set as a list item ("Set 2 · keep 1, remove 2", described by each
/// photo and whether it is kept), the open card's item holding its controls. GUI thread; the cache and the
/// model outlive the list.
class DuplicateSetList final : public QListView, public PaintedList {
    Q_OBJECT

public:
    DuplicateSetList(ThumbnailCache &thumbnails, DuplicateSetsModel &sets, DuplicateGroupCard::Actions actions,
                     QWidget *parent = nullptr);

    /// The open card, on the current row (null when there are no sets).
    DuplicateGroupCard *openCard() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void scrollTo(const QModelIndex &, ScrollHint = EnsureVisible) override {} // the screen's scroll view does

    QModelIndex rowOf(const QWidget *editor) const override;
    /// Opens the card of `index`'s set and puts the keyboard on its first photo.
    void focusRow(const QModelIndex &index) override;

Q_SIGNALS:
    /// The keyboard moved the focus to `control`, one of a card's.
    void keyboardFocused(QWidget *control);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void setsReset();
    /// Makes `row` the current row; the focus, when the list held it, moves with it to its first (or last)
    /// control.
    void moveTo(int row, bool first);
    bool holdsFocus() const;
    /// The row's area, as wide as the list.
    QRect rowRect(const QModelIndex &index) const;

    DuplicateSetsModel &m_sets;
    DuplicateSetDelegate *m_delegate;
    DuplicateGroupCard::Actions m_actions;
    QPersistentModelIndex m_open;
    QPersistentModelIndex m_pressed;
    int m_pressedMember = -1;
    bool m_pressedEye = false;
    bool m_moving = false;
    int m_naturalWidth = 0;
};
