#include "UI/Video/MergeClipList.h"

#include "UI/Components/InPageList.h"
#include "UI/Components/RemoveButton.h"
#include "UI/Video/MergeClipDelegate.h"
#include "UI/Video/MergeClipRow.h"
#include "UI/Video/MergeClipRowLook.h"
#include "UI/Video/MergeClipsModel.h"

#include "App/AppModel.h"
#include "DesignSystem/Kit/FocusChain.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>

MergeClipList::MergeClipList(AppModel &app, ThumbnailCache &thumbnails, QWidget *parent)
    : QListView(parent), m_app(app), m_clips(new MergeClipsModel(this))
{
    PaintedListAccessible::install();
    setObjectName(QStringLiteral("mergeStage.list"));
    setAccessibleName(QStringLiteral("Clips"));
    InPageList::setUp(*this);
    // A drop of hundreds of clips is laid out a batch per turn of the event loop, so the first paint of the
    // list never waits for all of them.
    setLayoutMode(QListView::Batched);
    setBatchSize(100);
    setFocusPolicy(Qt::TabFocus);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setModel(m_clips);
    m_delegate = new MergeClipDelegate(app, thumbnails, *m_clips, this);
    setItemDelegate(m_delegate);
    setFixedHeight(0);
}

MergeClipRow *MergeClipList::liveRow() const
{
    return m_open.isValid() ? qobject_cast<MergeClipRow *>(indexWidget(m_open)) : nullptr;
}

void MergeClipList::setFiles(const QList<FileItem> &files)
{
    const int liveRow = m_open.isValid() ? m_open.row() : -1;
    const std::optional<QUuid> live = liveRow >= 0 ? std::optional(m_clips->file(liveRow).id) : std::nullopt;
    const bool focused = holdsFocus() && QApplication::focusWidget() != this;
    // The live row may go with its clip: the keyboard waits on the list meanwhile, rather than wander off.
    if (focused)
        parkFocus();
    m_clips->setFiles(files);
    setFixedHeight(m_clips->rowCount() * MergeClipRowLook::rowHeight);
    updateGeometry();
    if (m_clips->rowCount() > 0) {
        // The live row stays with its clip; when that went, the clip that took its place (the last one when
        // it was the last) gets it.
        QModelIndex wanted = live ? m_clips->indexOf(*live) : QModelIndex();
        if (!wanted.isValid())
            wanted = m_clips->index(std::clamp(liveRow, 0, m_clips->rowCount() - 1));
        if (wanted != currentIndex())
            setCurrentIndex(wanted);
    }
    if (focused)
        moveTo(currentIndex().row(), true);
}

QSize MergeClipList::sizeHint() const
{
    return {minimumSizeHint().width(), m_clips->rowCount() * MergeClipRowLook::rowHeight};
}

QSize MergeClipList::minimumSizeHint() const
{
    // The widest number is the last one.
    return {MergeClipRowLook::minimumWidth(QString::number(std::max(1, m_clips->rowCount()))),
            m_clips->rowCount() * MergeClipRowLook::rowHeight};
}

QModelIndex MergeClipList::rowOf(const QWidget *editor) const
{
    return editor && editor == liveRow() ? QModelIndex(m_open) : QModelIndex();
}

void MergeClipList::focusRow(const QModelIndex &index)
{
    if (index.isValid())
        moveTo(index.row(), true);
}

void MergeClipList::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QListView::currentChanged(current, previous);
    if (m_open.isValid() && m_open != current)
        closePersistentEditor(m_open);
    m_open = current;
    if (current.isValid() && !isPersistentEditorOpen(current))
        openPersistentEditor(current);
}

bool MergeClipList::holdsFocus() const
{
    const QWidget *focused = QApplication::focusWidget();
    return focused && (focused == this || isAncestorOf(focused));
}

void MergeClipList::parkFocus()
{
    m_moving = true;
    setFocus(Qt::OtherFocusReason);
    m_moving = false;
}

void MergeClipList::moveTo(int row, bool focus, Qt::FocusReason reason)
{
    if (row < 0 || row >= m_clips->rowCount())
        return;
    if (focus && holdsFocus())
        parkFocus(); // so the focus never lands anywhere else while the live row moves
    setCurrentIndex(m_clips->index(row));
    if (MergeClipRow *live = liveRow(); focus && live)
        live->removeButton()->setFocus(reason);
}

void MergeClipList::focusInEvent(QFocusEvent *event)
{
    QListView::focusInEvent(event);
    // The list is one stop: Tab goes on to the first row's remove button, Shift+Tab to the last one's.
    if (m_moving || m_clips->rowCount() == 0)
        return;
    if (event->reason() == Qt::TabFocusReason)
        moveTo(0, true, Qt::TabFocusReason);
    else if (event->reason() == Qt::BacktabFocusReason)
        moveTo(m_clips->rowCount() - 1, true, Qt::BacktabFocusReason);
    else
        moveTo(std::max(0, currentIndex().row()), true, event->reason());
}

bool MergeClipList::focusNextPrevChild(bool next)
{
    // Each row has one stop, its remove button: from there Tab goes on to the next row's, Shift+Tab back to
    // the row above's, and past the ends out of the list.
    if (!holdsFocus() || QApplication::focusWidget() == this)
        return QListView::focusNextPrevChild(next);
    const int row = currentIndex().row() + (next ? 1 : -1);
    if (row >= 0 && row < m_clips->rowCount())
        moveTo(row, true, next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    else
        pv::focusPast(this, next);
    return true;
}

void MergeClipList::keyPressEvent(QKeyEvent *event)
{
    // The keys live in the rows' controls; the rows are not a current item the keys could move.
    QAbstractScrollArea::keyPressEvent(event);
}

void MergeClipList::forward(QMouseEvent *event, QWidget *target)
{
    QMouseEvent passed(event->type(), target->mapFrom(viewport(), event->position()), event->scenePosition(),
                       event->globalPosition(), event->button(), event->buttons(), event->modifiers(),
                       event->pointingDevice());
    QCoreApplication::sendEvent(target, &passed);
}

void MergeClipList::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) {
        event->ignore();
        return;
    }
    // The live row comes under the pointer and takes the press: a drag starts from it, its remove button
    // takes the click.
    if (index != currentIndex())
        moveTo(index.row(), false);
    MergeClipRow *live = liveRow();
    if (!live)
        return;
    const QPoint at = live->mapFrom(viewport(), event->position().toPoint());
    QWidget *target = live->childAt(at);
    // The row's texts, thumbnail and grip take no press of their own: the row does, to start its drag.
    while (target && target != live && !qobject_cast<RemoveButton *>(target))
        target = target->parentWidget();
    m_pressed = target ? target : live;
    forward(event, m_pressed);
}

void MergeClipList::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed && event->buttons() != Qt::NoButton) {
        forward(event, m_pressed);
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    // The row under the pointer gets the real widgets, unless the keyboard is at work in another.
    if (event->buttons() == Qt::NoButton && index.isValid() && index != currentIndex() && !holdsFocus())
        setCurrentIndex(index);
    QListView::mouseMoveEvent(event);
}

void MergeClipList::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressed) {
        const QPointer<QWidget> pressed = std::exchange(m_pressed, nullptr);
        forward(event, pressed);
        return;
    }
    event->ignore();
}

void MergeClipList::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    // The rows are as wide as the list: laid out again at once rather than after the view's delay.
    if (event->size().width() != event->oldSize().width())
        doItemsLayout();
}

std::optional<QUuid> MergeClipList::acceptableId(const QMimeData *data) const
{
    const std::optional<QUuid> id = MergeClipRow::droppedId(data);
    if (!id || !m_clips->indexOf(*id).isValid())
        return std::nullopt;
    return id;
}

void MergeClipList::setTarget(const QModelIndex &index)
{
    if (QModelIndex(m_target) == index)
        return;
    const QPersistentModelIndex old = m_target;
    m_target = index;
    for (const QModelIndex &changed : {QModelIndex(old), index}) {
        if (!changed.isValid())
            continue;
        if (auto *row = qobject_cast<MergeClipRow *>(indexWidget(changed)))
            row->setTargeted(changed == index);
        update(changed);
    }
}

void MergeClipList::dragEnterEvent(QDragEnterEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || !acceptableId(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setTarget(index);
}

void MergeClipList::dragMoveEvent(QDragMoveEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || !acceptableId(event->mimeData())) {
        setTarget({});
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setTarget(index);
}

void MergeClipList::dragLeaveEvent(QDragLeaveEvent *event)
{
    setTarget({});
    event->accept();
}

void MergeClipList::dropEvent(QDropEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    setTarget({});
    const std::optional<QUuid> id = acceptableId(event->mimeData());
    if (!index.isValid() || !id) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    m_app.moveFile(*id, m_clips->file(index.row()).id);
}
