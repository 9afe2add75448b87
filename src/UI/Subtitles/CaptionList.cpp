#include "UI/Subtitles/CaptionList.h"

#include "UI/Subtitles/CaptionRow.h"

#include "App/ToolModels/SubtitlesModel.h"
#include "DesignSystem/Motion.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QPropertyAnimation>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>
#include <limits>

namespace {
constexpr int overscan = 300;              // pixels of rows kept beyond each edge of the viewport
constexpr qint64 rowBudgetNs = 5'000'000;  // time a turn of the event loop may spend making rows
constexpr qint64 measureBudgetNs = 3'000'000; // time a turn may spend measuring rows below the viewport
}

CaptionList::CaptionList(SubtitlesModel &model, QUndoStack *undo, QWidget *parent)
    : QScrollArea(parent), m_model(model), m_undo(undo), m_canvas(new QWidget)
{
    setObjectName(QStringLiteral("captionList"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    m_canvas->setObjectName(QStringLiteral("captionList.canvas"));
    setWidget(m_canvas);
    m_canvas->setAutoFillBackground(false); // the column's glass shows through
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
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
        layoutRows();
    });

    m_offsets = {0};

    connect(&model, &SubtitlesModel::captionsChanged, this, &CaptionList::captionsChanged);
    connect(&model, &SubtitlesModel::selectedCaptionIDChanged, this, &CaptionList::relayout);
    connect(&model, &SubtitlesModel::activeCaptionIDChanged, this, &CaptionList::activeChanged);
    m_active = model.activeCaptionID(); // rows made from now on show it
    captionsChanged();
}

void CaptionList::setSearchQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    refreshRows();
}

std::optional<int> CaptionList::offsetOf(const QUuid &id) const
{
    const auto found = m_indexOf.constFind(id);
    if (found == m_indexOf.constEnd())
        return std::nullopt;
    measureThrough(*found);
    return m_offsets[*found];
}

int CaptionList::centredValue(const QUuid &id) const
{
    const auto found = m_indexOf.constFind(id);
    if (found == m_indexOf.constEnd())
        return verticalScrollBar()->value();
    measureThrough(*found);
    const int top = m_offsets[*found];
    const int height = m_offsets[*found + 1] - top - spacing;
    const int value = top + height / 2 - viewport()->height() / 2;
    return std::clamp(value, 0, verticalScrollBar()->maximum());
}

bool CaptionList::isGliding() const { return m_glide->state() == QAbstractAnimation::Running; }

void CaptionList::scrollTo(const QUuid &id)
{
    if (!m_indexOf.contains(id))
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
    return QScrollArea::eventFilter(watched, event);
}

void CaptionList::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    relayout();
}

void CaptionList::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    // The turn that shows the list has laid out and built its surroundings: the rows come the next turn.
    forgetHeights();
    m_more->request();
}

void CaptionList::userScrolled()
{
    m_model.setScrollingList(true);
    m_scrollIdle.start();
}

void CaptionList::captionsChanged()
{
    const QList<Caption> &captions = m_model.captions();
    m_indexOf.clear();
    m_indexOf.reserve(captions.size());
    for (int i = 0; i < captions.size(); ++i)
        m_indexOf.insert(captions[i].id, i);
    // Rows of captions that are gone go with them, the one being edited included.
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (!m_indexOf.contains(it.key())) {
            it.value()->hide();
            it.value()->deleteLater();
            it = m_rows.erase(it);
        } else {
            ++it;
        }
    }
    relayout();
}

void CaptionList::relayout()
{
    forgetHeights();
    // A list not on screen has no width to measure by yet: it measures and makes its rows when shown.
    if (!isVisible())
        return;
    layoutRows();
}

void CaptionList::forgetHeights()
{
    m_offsets = {0};
    m_measuredWidth = viewport()->width();
}

void CaptionList::measureThrough(qsizetype index, qint64 budgetNs) const
{
    measureRows(index + 1, std::numeric_limits<int>::min(), budgetNs);
}

void CaptionList::measureDownTo(int y) const { measureRows(0, y, -1); }

void CaptionList::measureRows(qsizetype count, int downTo, qint64 budgetNs) const
{
    const QList<Caption> &captions = m_model.captions();
    const int width = viewport()->width();
    if (width != m_measuredWidth) {
        m_offsets = {0};
        m_measuredWidth = width;
    }
    const qsizetype target = std::min(count, captions.size());
    const auto wanted = [&] {
        const qsizetype measured = m_offsets.size() - 1;
        return measured < captions.size() && (measured < target || m_offsets.last() <= downTo);
    };
    if (wanted()) {
        const std::optional<QUuid> selected = m_model.selectedCaptionID();
        QElapsedTimer clock;
        clock.start();
        m_offsets.reserve(captions.size() + 1);
        while (wanted()) {
            const Caption &caption = captions[m_offsets.size() - 1];
            const bool isSelected = selected == caption.id;
            const QString key = QStringLiteral("%1|%2|%3").arg(width).arg(isSelected).arg(caption.text);
            auto height = m_heights.constFind(key);
            if (height == m_heights.constEnd()) {
                if (m_heights.size() > 20000)
                    m_heights.clear();
                height = m_heights.insert(key, CaptionRow::heightFor(caption.text, width, isSelected));
            }
            m_offsets << m_offsets.last() + *height + spacing;
            if (budgetNs >= 0 && clock.nsecsElapsed() > budgetNs)
                break;
        }
    }
    // Sized once the rows asked for are measured: the estimate below them never cuts the content short of
    // where the list is scrolled to.
    const QSize size(width, std::max(0, offsetAt(captions.size()) - spacing));
    if (m_canvas->size() != size)
        m_canvas->resize(size);
}

int CaptionList::offsetAt(qsizetype index) const
{
    const qsizetype measured = m_offsets.size() - 1;
    if (index <= measured)
        return m_offsets[index];
    const int step = measured > 0 ? int(m_offsets.last() / measured)
                                  : CaptionRow::heightFor(QString(), m_measuredWidth, false) + spacing;
    return m_offsets.last() + int(index - measured) * step;
}

void CaptionList::measureMore()
{
    const qsizetype count = m_model.captions().size();
    if (!isVisible() || count == 0)
        return;
    measureThrough(count - 1, measureBudgetNs);
    if (m_offsets.size() - 1 < count)
        m_measureRest->request();
}

void CaptionList::layoutRows()
{
    const QList<Caption> &captions = m_model.captions();
    if (captions.isEmpty() || !isVisible())
        return;
    // Sizing the canvas may move the scroll bar, which lays the rows out again: that waits for the next turn.
    if (m_laying) {
        m_more->request();
        return;
    }
    const QScopedValueRollback laying(m_laying, true);
    const int top = verticalScrollBar()->value() - overscan;
    const int bottom = verticalScrollBar()->value() + viewport()->height() + overscan;
    measureDownTo(bottom);
    // The first row ending below `top` and the first starting below `bottom`, among the measured rows.
    const auto begin = std::upper_bound(m_offsets.begin(), m_offsets.end() - 1, top) - m_offsets.begin();
    const qsizetype first = std::max<qsizetype>(0, begin - 1);
    const qsizetype last = std::lower_bound(m_offsets.begin(), m_offsets.end() - 1, bottom) - m_offsets.begin();
    QHash<QUuid, bool> wanted;
    for (qsizetype i = first; i < std::min<qsizetype>(last + 1, captions.size()); ++i)
        wanted.insert(captions[i].id, true);
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (!wanted.contains(it.key()) && !it.value()->isEditing()) {
            it.value()->hide();
            it.value()->deleteLater();
            it = m_rows.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_rows.begin(); it != m_rows.end(); ++it)
        wanted.insert(it.key(), true);
    // Rows are made in list order, so the keyboard walks them as they read.
    QList<int> order;
    order.reserve(wanted.size());
    for (auto it = wanted.constBegin(); it != wanted.constEnd(); ++it)
        order << m_indexOf.value(it.key());
    std::sort(order.begin(), order.end());
    const int width = viewport()->width();
    QElapsedTimer clock;
    clock.start();
    bool unmade = false;
    bool made = false;
    for (const int index : std::as_const(order)) {
        measureThrough(index); // a row kept for its edit may lie below the measured ones
        const Caption &caption = captions[index];
        CaptionRow *row = m_rows.value(caption.id);
        if (!row) {
            // A row is a costly widget: once this turn's time is spent, the next turn makes the rest.
            if (clock.nsecsElapsed() > rowBudgetNs) {
                unmade = true;
                continue;
            }
            row = new CaptionRow(m_model, m_undo, caption, m_canvas);
            m_rows.insert(caption.id, row);
            made = true;
        }
        row->update(caption, index + 1 < captions.size(), m_query);
        const QRect place(0, m_offsets[index], width, m_offsets[index + 1] - m_offsets[index] - spacing);
        if (row->geometry() != place)
            row->setGeometry(place);
        row->show();
    }
    if (made)
        chainInReadingOrder(order);
    if (unmade)
        m_more->request();
    if (m_offsets.size() - 1 < captions.size())
        m_measureRest->request();
}

void CaptionList::chainInReadingOrder(const QList<int> &order)
{
    // A new widget joins the end of its window's focus chain: a row made in a later turn, or as the list
    // scrolls, would be reached by Tab only after everything made before it (the strip among them). The
    // rows' stops are put back in reading order, each row's after the row above it.
    QHash<const QWidget *, QList<QWidget *>> stops;
    QWidget *const start = window();
    QWidget *at = start;
    do {
        if ((at->focusPolicy() & Qt::TabFocus) && m_canvas->isAncestorOf(at)) {
            const QWidget *row = at;
            while (row->parentWidget() != m_canvas)
                row = row->parentWidget();
            stops[row] << at;
        }
        at = at->nextInFocusChain();
    } while (at && at != start);
    const QList<Caption> &captions = m_model.captions();
    QWidget *previous = nullptr;
    for (const int index : order) {
        const CaptionRow *row = m_rows.value(captions[index].id);
        for (QWidget *stop : stops.value(row)) {
            if (previous)
                QWidget::setTabOrder(previous, stop);
            previous = stop;
        }
    }
}

void CaptionList::refreshRows()
{
    const QList<Caption> &captions = m_model.captions();
    for (CaptionRow *row : std::as_const(m_rows)) {
        const int index = m_indexOf.value(row->caption().id);
        row->update(captions[index], index + 1 < captions.size(), m_query);
    }
}

void CaptionList::activeChanged()
{
    // Only the rows that take or lose the playing look change; the others are left unpainted.
    const std::optional<QUuid> active = m_model.activeCaptionID();
    for (const std::optional<QUuid> &id : {m_active, active})
        if (CaptionRow *changed = id ? m_rows.value(*id) : nullptr)
            changed->refreshLook();
    m_active = active;
    if (!active || m_held || !m_model.shouldFollowActiveCaption())
        return;
    scrollTo(*active);
}
