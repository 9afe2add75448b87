#include "UI/Subtitles/CaptionList.h"

#include "UI/Subtitles/CaptionListModel.h"
#include "UI/Subtitles/CaptionRow.h"

#include "App/ToolModels/SubtitlesModel.h"
#include "DesignSystem/Motion.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScrollBar>

#include <algorithm>

namespace {

/// The widgets of `row` that Tab stops at, in the order Tab walks them.
QList<QWidget *> tabStops(CaptionRow *row)
{
    QList<QWidget *> stops;
    for (QWidget *at = row->nextInFocusChain(); at != row && row->isAncestorOf(at); at = at->nextInFocusChain())
        if ((at->focusPolicy() & Qt::TabFocus) && at->isVisibleTo(row) && at->isEnabled())
            stops << at;
    return stops;
}

bool holdsFocus(const QWidget *row)
{
    const QWidget *focus = QApplication::focusWidget();
    return row && focus && row->isAncestorOf(focus);
}

} // namespace

CaptionList::CaptionList(SubtitlesModel &model, QUndoStack *undo, QWidget *parent)
    : QListView(parent), m_model(model), m_rows(new CaptionListModel(model, this))
{
    PaintedListAccessible::install();
    setObjectName(QStringLiteral("captionList"));
    setAccessibleName(QStringLiteral("Captions"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setResizeMode(QListView::Adjust);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The keyboard lives in the rows' controls; Tab walks them row after row.
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false); // the column's glass shows through
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    setModel(m_rows);
    m_delegate = new CaptionListDelegate(model, *m_rows, undo, this);
    setItemDelegate(m_delegate);
    viewport()->installEventFilter(this);

    m_glide = new QPropertyAnimation(verticalScrollBar(), "value", this);
    m_glide->setDuration(pv::durationMs(pv::Motion::snappy));
    m_glide->setEasingCurve(pv::curve(pv::Motion::snappy));

    m_scrollIdle.setSingleShot(true);
    m_scrollIdle.setInterval(scrollIdleMs);
    connect(&m_scrollIdle, &QTimer::timeout, this, [this] {
        if (verticalScrollBar()->isSliderDown())
            m_scrollIdle.start();
        else
            m_model.setScrollingList(false);
    });
    connect(verticalScrollBar(), &QScrollBar::sliderPressed, this, &CaptionList::userScrolled);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (verticalScrollBar()->isSliderDown())
            userScrolled();
    });

    // After the rows model, which has taken the new captions in by then.
    connect(&model, &SubtitlesModel::captionsChanged, this, &CaptionList::captionsChanged);
    connect(&model, &SubtitlesModel::selectedCaptionIDChanged, this, [this] {
        doItemsLayout(); // the selected row grows its timing controls, the one before loses them
        followSelection();
    });
    connect(&model, &SubtitlesModel::activeCaptionIDChanged, this, &CaptionList::activeChanged);
    // The keyboard leaving the live row elsewhere than the selected caption lets it go back there.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        const CaptionRow *live = liveRow();
        if (live && old && now && live->isAncestorOf(old) && !live->isAncestorOf(now))
            followSelection();
    });
    followSelection();
}

CaptionList::~CaptionList()
{
    // The live row's edit, committed as it goes with the list, must not reach a list half taken down.
    disconnect(&m_model, nullptr, this, nullptr);
    disconnect(&m_model, nullptr, m_rows, nullptr);
    disconnect(qApp, nullptr, this, nullptr);
}

void CaptionList::setSearchQuery(const QString &query) { m_rows->setSearchQuery(query); }

CaptionRow *CaptionList::liveRow() const
{
    return m_live.isValid() ? static_cast<CaptionRow *>(indexWidget(m_live)) : nullptr;
}

CaptionRow *CaptionList::row(const QUuid &id) const
{
    return m_live.isValid() && m_live == m_rows->indexOf(id) ? liveRow() : nullptr;
}

QModelIndex CaptionList::rowOf(const QWidget *editor) const
{
    return editor && editor == liveRow() ? QModelIndex(m_live) : QModelIndex();
}

void CaptionList::focusRow(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const auto focusFirst = [](CaptionRow *row) {
        if (const QList<QWidget *> stops = tabStops(row); !stops.isEmpty())
            stops.first()->setFocus(Qt::OtherFocusReason);
    };
    CaptionRow *row = placeLiveRow(index, focusFirst);
    if (row && !holdsFocus(row))
        focusFirst(row);
    QListView::scrollTo(index);
}

CaptionRow *CaptionList::openRow(const QUuid &id)
{
    const QModelIndex index = m_rows->indexOf(id);
    return index.isValid() ? placeLiveRow(index) : nullptr;
}

CaptionRow *CaptionList::placeLiveRow(const QModelIndex &to, const std::function<void(CaptionRow *)> &beforeOldGoes)
{
    if (m_live == to && liveRow())
        return liveRow();
    const QPersistentModelIndex old = m_live;
    m_live = to;
    openPersistentEditor(to);
    auto *now = static_cast<CaptionRow *>(indexWidget(to));
    if (beforeOldGoes)
        beforeOldGoes(now);
    if (old.isValid() && old != to)
        closePersistentEditor(old);
    update(to);
    return now;
}

void CaptionList::followSelection()
{
    if (holdsFocus(liveRow()))
        return;
    QModelIndex wanted = m_rows->indexOf(m_model.selectedCaptionID());
    if (!wanted.isValid())
        wanted = m_live.isValid() ? QModelIndex(m_live) : m_rows->index(0);
    if (wanted.isValid())
        placeLiveRow(wanted);
}

std::optional<int> CaptionList::offsetOf(const QUuid &id) const
{
    const QModelIndex index = m_rows->indexOf(id);
    if (!index.isValid())
        return std::nullopt;
    return visualRect(index).top() + verticalOffset();
}

int CaptionList::centredValue(const QUuid &id) const
{
    const QModelIndex index = m_rows->indexOf(id);
    if (!index.isValid())
        return verticalScrollBar()->value();
    const int top = visualRect(index).top() + verticalOffset();
    const int value = top + m_delegate->rowHeight(index) / 2 - viewport()->height() / 2;
    return std::clamp(value, 0, verticalScrollBar()->maximum());
}

bool CaptionList::isGliding() const { return m_glide->state() == QAbstractAnimation::Running; }

void CaptionList::scrollTo(const QUuid &id)
{
    if (!m_rows->indexOf(id).isValid())
        return;
    m_glide->stop();
    m_glide->setStartValue(verticalScrollBar()->value());
    m_glide->setEndValue(centredValue(id));
    m_glide->start();
}

bool CaptionList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == viewport() && event->type() == QEvent::Wheel) {
        m_glide->stop();
        userScrolled();
    }
    return QListView::eventFilter(watched, event);
}

bool CaptionList::focusNextPrevChild(bool next)
{
    // From the last control of the live row Tab goes on to the first of the next row, and Shift+Tab from
    // the first control back to the last of the row above; past the ends of the list it leaves the list.
    CaptionRow *live = liveRow();
    if (holdsFocus(live)) {
        const QList<QWidget *> stops = tabStops(live);
        const int row = m_live.row() + (next ? 1 : -1);
        if (!stops.isEmpty() && QApplication::focusWidget() == (next ? stops.last() : stops.first()) && row >= 0
            && row < m_rows->rowCount()) {
            const QModelIndex to = m_rows->index(row);
            placeLiveRow(to, [next](CaptionRow *now) {
                if (const QList<QWidget *> stops = tabStops(now); !stops.isEmpty())
                    (next ? stops.first() : stops.last())->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            });
            QListView::scrollTo(to);
            return true;
        }
    }
    return QListView::focusNextPrevChild(next);
}

void CaptionList::keyPressEvent(QKeyEvent *event)
{
    // Keys the rows' controls leave scroll the list, as in any scroll area; the rows are not a current item
    // the keys could move.
    QAbstractScrollArea::keyPressEvent(event);
}

bool CaptionList::forward(QMouseEvent *event, QWidget *target)
{
    if (!target)
        return false;
    // A press handed on is not the window system's, so it does not move the focus by itself: the widget under
    // it that takes focus by click gets it, as a press of its own would give it.
    if (event->type() == QEvent::MouseButtonPress)
        for (QWidget *at = target; at && at != viewport(); at = at->parentWidget())
            if (at->isEnabled() && (at->focusPolicy() & Qt::ClickFocus)) {
                at->setFocus(Qt::MouseFocusReason);
                break;
            }
    QMouseEvent passed(event->type(), target->mapFrom(viewport(), event->position()), event->scenePosition(),
                       event->globalPosition(), event->button(), event->buttons(), event->modifiers(),
                       event->pointingDevice());
    QCoreApplication::sendEvent(target, &passed);
    return true;
}

void CaptionList::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) {
        event->ignore();
        return;
    }
    // The live row comes under the pointer and takes the click: the time seeks, the text takes the caret,
    // the dots open the menu. The press reaches the new row's widget before the old row goes.
    QPointer<QWidget> target;
    const auto press = [&](CaptionRow *now) {
        target = now->childAt(now->mapFrom(viewport(), event->position().toPoint()));
        forward(event, target);
    };
    if (CaptionRow *live = liveRow(); live && m_live == index)
        press(live);
    else
        placeLiveRow(index, press);
    m_pressed = target;
}

void CaptionList::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed && event->buttons() != Qt::NoButton)
        forward(event, m_pressed);
    else
        QListView::mouseMoveEvent(event);
}

void CaptionList::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressed) {
        QPointer<QWidget> pressed = std::exchange(m_pressed, nullptr);
        forward(event, pressed);
    } else {
        event->ignore();
    }
}

void CaptionList::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (CaptionRow *live = liveRow(); live && m_live == indexAt(event->position().toPoint()))
        forward(event, live->childAt(live->mapFrom(viewport(), event->position().toPoint())));
    else
        event->ignore();
}

void CaptionList::contextMenuEvent(QContextMenuEvent *event)
{
    // The press before it has put the live row under the pointer: its part there shows its own menu.
    CaptionRow *live = liveRow();
    QWidget *target = live && m_live == indexAt(event->pos()) ? live->childAt(live->mapFrom(viewport(), event->pos()))
                                                             : nullptr;
    if (!target) {
        event->ignore();
        return;
    }
    QContextMenuEvent passed(event->reason(), target->mapFrom(viewport(), event->pos()), event->globalPos(),
                             event->modifiers());
    QCoreApplication::sendEvent(target, &passed);
}

void CaptionList::userScrolled()
{
    m_model.setScrollingList(true);
    m_scrollIdle.start();
}

void CaptionList::captionsChanged()
{
    // Texts may wrap anew and rows may have come or gone: the rows are measured again.
    doItemsLayout();
    if (!liveRow())
        m_live = QPersistentModelIndex();
    followSelection();
}

void CaptionList::activeChanged()
{
    const std::optional<QUuid> active = m_model.activeCaptionID();
    if (!active || m_held || !m_model.shouldFollowActiveCaption())
        return;
    scrollTo(*active);
}
