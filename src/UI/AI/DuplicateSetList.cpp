/*
 * Lists the duplicate sets at full height and keeps one live card open, on the current row; the
 * other rows are painted by the delegate. Changing the current index is what moves the card:
 * currentChanged closes the old one and opens the new. Keyboard moves go through moveTo, which
 * parks the focus on the list meanwhile. Clicks on painted rows are handled here with the
 * delegate's hit test, while the open card's buttons handle their own.
 */
#include "UI/AI/DuplicateSetList.h"

#include "UI/AI/DuplicateSetDelegate.h"
#include "UI/AI/DuplicateSetLook.h"
#include "UI/AI/DuplicateSetsModel.h"
#include "UI/AI/DuplicateTexts.h"
#include "UI/Components/InPageList.h"

#include "DesignSystem/Kit/FocusChain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

DuplicateSetList::DuplicateSetList(ThumbnailCache &thumbnails, DuplicateSetsModel &sets,
                                   DuplicateGroupCard::Actions actions, QWidget *parent)
    : QListView(parent), m_sets(sets), m_actions(std::move(actions))
{
    PaintedListAccessible::install();
    setObjectName(QStringLiteral("findDuplicates.sets"));
    setAccessibleName(QStringLiteral("Duplicate sets"));
    InPageList::setUp(*this);
    setFocusPolicy(Qt::StrongFocus);

    // The card gets a copy with the leave and focus callbacks replaced, so choosing and previewing
    // still go straight to the caller. The list keeps the originals for clicks on painted rows.
    DuplicateGroupCard::Actions cardActions = m_actions;
    cardActions.onLeave = [this](bool next) {
        // With three sets, Tab out of row 1 goes to the first control of row 2, and Shift+Tab to
        // the last control of row 0. Tab out of row 2 gives 3, so the focus leaves the list.
        const int row = currentIndex().row() + (next ? 1 : -1);
        if (row >= 0 && row < m_sets.rowCount())
            moveTo(row, next);
        else
            pv::focusPast(this, next);
    };
    cardActions.onKeyboardFocus = [this](QWidget *control) { Q_EMIT keyboardFocused(control); };
    m_delegate = new DuplicateSetDelegate(thumbnails, m_sets, std::move(cardActions), this);
    setItemDelegate(m_delegate);
    setModel(&m_sets);
    // After the view's own handling, which closes every card.
    connect(&m_sets, &QAbstractItemModel::modelReset, this, &DuplicateSetList::setsReset);
    // The model was set before the connection was made, so the sets it already holds are taken in
    // here.
    setsReset();
}

DuplicateGroupCard *DuplicateSetList::openCard() const
{
    return m_open.isValid() ? qobject_cast<DuplicateGroupCard *>(indexWidget(m_open)) : nullptr;
}

QModelIndex DuplicateSetList::rowOf(const QWidget *editor) const
{
    // Gives an invalid index for null and for any widget other than the open card.
    return editor && editor == openCard() ? QModelIndex(m_open) : QModelIndex();
}

void DuplicateSetList::focusRow(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // The list holds the focus while the card moves, as the keyboard's move between sets does.
    m_moving = true;
    // While m_moving is set, focusInEvent does not pass the focus on; otherwise it would go to the
    // card that is about to close.
    setFocus(Qt::OtherFocusReason);
    m_moving = false;
    setCurrentIndex(index);
    if (DuplicateGroupCard *card = openCard())
        card->focusEnd(true, Qt::OtherFocusReason);
}

QSize DuplicateSetList::sizeHint() const
{
    return {m_naturalWidth, m_sets.rowCount() * DuplicateSetDelegate::rowHeight()};
}

QSize DuplicateSetList::minimumSizeHint() const
{
    return {2 * DuplicateSetLook::padding, m_sets.rowCount() * DuplicateSetDelegate::rowHeight()};
}

void DuplicateSetList::setsReset()
{
    m_open = QPersistentModelIndex();
    // A reset between press and release drops the press, so the release cannot act on a set that
    // is gone.
    m_pressed = QPersistentModelIndex();
    m_naturalWidth = 0;
    for (int row = 0; row < m_sets.rowCount(); ++row) {
        const DuplicateSetsModel::Set &set = m_sets.set(row);
        m_naturalWidth = std::max(m_naturalWidth, DuplicateSetLook::naturalWidth(DuplicateSetsModel::title(row),
                                                                                DuplicateTexts::groupHeading(set.duplicateCount),
                                                                                int(set.members.size()), this));
    }
    // The list takes the height of all its rows, so it grows and shrinks with the number of sets
    // and is 0 high without any.
    setFixedHeight(m_sets.rowCount() * DuplicateSetDelegate::rowHeight());
    updateGeometry();
    // Making the first row current opens its card through currentChanged.
    if (m_sets.rowCount() > 0)
        setCurrentIndex(m_sets.index(0));
}

void DuplicateSetList::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QListView::currentChanged(current, previous);
    // The old card is closed before m_open takes the new row, so openCard() never has two to
    // choose from. An invalid current index leaves no card open.
    if (m_open.isValid() && m_open != current)
        closePersistentEditor(m_open);
    m_open = current;
    if (current.isValid() && !isPersistentEditorOpen(current))
        openPersistentEditor(current);
}

QRect DuplicateSetList::rowRect(const QModelIndex &index) const
{
    // The full viewport width, as in the delegate's paint, so that hit tests agree with what is
    // drawn.
    return {0, visualRect(index).top(), viewport()->width(), DuplicateSetDelegate::rowHeight()};
}

bool DuplicateSetList::holdsFocus() const
{
    const QWidget *focused = QApplication::focusWidget();
    // The open card lives inside the viewport, so focus on one of its buttons counts as the
    // list's.
    return focused && (focused == this || isAncestorOf(focused));
}

void DuplicateSetList::moveTo(int row, bool first)
{
    // Asked before the row changes, as closing the card would take the focus with it. When the
    // focus is elsewhere, only the card moves and the focus is left alone.
    const bool focused = holdsFocus();
    if (focused) {
        // The list holds the focus while the card moves, so it never lands anywhere else on the way.
        m_moving = true;
        setFocus(Qt::OtherFocusReason);
        m_moving = false;
    }
    setCurrentIndex(m_sets.index(row));
    if (focused)
        if (DuplicateGroupCard *card = openCard())
            card->focusEnd(first, first ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void DuplicateSetList::focusInEvent(QFocusEvent *event)
{
    QListView::focusInEvent(event);
    // The list is one stop: the focus goes on to its set's controls (a click gives it to what it hit).
    if (m_moving || event->reason() == Qt::MouseFocusReason)
        return;
    // Shift+Tab enters from behind and so lands on the last control; any other reason lands on the
    // first.
    if (DuplicateGroupCard *card = openCard())
        card->focusEnd(event->reason() != Qt::BacktabFocusReason, event->reason());
}

void DuplicateSetList::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !index.isValid()) {
        QListView::mousePressEvent(event);
        return;
    }
    const DuplicateSetDelegate::Hit hit = m_delegate->hitAt(index, rowRect(index), event->position().toPoint());
    // The press is only remembered here, and the release decides whether it was a click. Moving
    // the card under the pointer in between does no harm, since Qt sends the release to the widget
    // that took the press.
    m_pressed = index;
    m_pressedMember = hit.member;
    m_pressedEye = hit.eye;
    if (index != currentIndex())
        moveTo(index.row(), true);
    DuplicateGroupCard *card = openCard();
    if (!card)
        return;
    // The focus goes where the same press on the card's controls would put it.
    const QList<QAbstractButton *> controls = card->controls();
    // Follows the order of DuplicateGroupCard::controls(): the eye of photo 2 gives 2 * 2 + 1 = 5.
    // Off every photo the member is -1, which the next test keeps out.
    const qsizetype control = hit.member * 2 + (hit.eye ? 1 : 0);
    if (hit.member >= 0 && control < controls.size())
        controls.at(control)->setFocus(Qt::MouseFocusReason);
    else if (QApplication::focusWidget() == this)
        card->focusEnd(true, Qt::MouseFocusReason);
}

void DuplicateSetList::mouseMoveEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // The card under the pointer gets the real controls, unless the keyboard is at work in another.
    if (event->buttons() == Qt::NoButton && index.isValid() && index != currentIndex() && !holdsFocus())
        setCurrentIndex(index);
    // Concerns painted cards only, which come under the pointer while the keyboard is in another;
    // the open card's buttons set their own cursor.
    const bool onControl = index.isValid() && index != currentIndex() &&
                           m_delegate->hitAt(index, rowRect(index), event->position().toPoint()).member >= 0;
    if (onControl)
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->unsetCursor();
    QListView::mouseMoveEvent(event);
}

void DuplicateSetList::mouseReleaseEvent(QMouseEvent *event)
{
    // Taken and cleared before any return, so one press leads to one click at most.
    const QPersistentModelIndex pressed = m_pressed;
    m_pressed = QPersistentModelIndex();
    if (event->button() != Qt::LeftButton || !pressed.isValid()) {
        QListView::mouseReleaseEvent(event);
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index != pressed || m_pressedMember < 0)
        return;
    const DuplicateSetDelegate::Hit hit = m_delegate->hitAt(index, rowRect(index), event->position().toPoint());
    // Press and release must hit the same part: pressing the eye of photo 1 and letting go on the
    // photo beside it does nothing.
    if (hit.member != m_pressedMember || hit.eye != m_pressedEye)
        return;
    // Copies rather than references, so the identifiers and the file stay valid if a callback
    // changes the sets.
    const DuplicateSetsModel::Set set = m_sets.set(index.row());
    const FileItem file = set.members.at(hit.member);
    if (hit.eye) {
        if (m_actions.onPreview)
            m_actions.onPreview(file);
    } else if (file.id != set.keeperID && m_actions.onChoose) {
        m_actions.onChoose(set.id, file.id);
    }
}

void DuplicateSetList::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    // The rows are as wide as the list: laid out again at once rather than after the view's delay.
    if (event->size().width() != event->oldSize().width())
        doItemsLayout();
}

bool DuplicateSetList::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        // A painted card's photos tell what a click does, as its controls do.
        const auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = indexAt(help->pos());
        const DuplicateSetDelegate::Hit hit = index.isValid() ? m_delegate->hitAt(index, rowRect(index), help->pos())
                                                               : DuplicateSetDelegate::Hit{};
        // Between photos an old tip is taken down. The event is ignored but reported as handled,
        // so the view does not look for a tip of its own.
        if (hit.member < 0) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        const FileItem &file = m_sets.set(index.row()).members.at(hit.member);
        QToolTip::showText(help->globalPos(), hit.eye ? QStringLiteral("Preview") : QStringLiteral("Keep ") + file.displayName(),
                           viewport());
        return true;
    }
    return QListView::viewportEvent(event);
}
