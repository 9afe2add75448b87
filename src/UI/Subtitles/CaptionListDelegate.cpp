/*
 * Draws the caption list's rows as still pictures and supplies the one live `CaptionRow` the list
 * lays over the row being worked in. `CaptionRowLook` gives the painted parts their places, fonts
 * and colours, while the captions and their selected, matching and pill states are read from the
 * rows model at each call. Sizing, painting and placing the live row all take their height from
 * `rowHeight`, so a row keeps its rectangle when it turns from painted to live. That height is
 * measured once and then remembered.
 */
#include "UI/Subtitles/CaptionListDelegate.h"

#include "UI/Subtitles/CaptionListModel.h"
#include "UI/Subtitles/CaptionRow.h"
#include "UI/Subtitles/CaptionRowLook.h"
#include "UI/Subtitles/SubtitlesTexts.h"

#include "App/ToolModels/SubtitlesModel.h"

#include <QListView>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QTextLayout>

namespace {

/// The caption's lines as its text field lays them out: each line of the text wrapped to the field's width,
/// cut at the field's bottom.
void paintText(QPainter &painter, const QRect &field, const QString &text)
{
    painter.save();
    painter.setClipRect(field);
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    double top = field.top();
    // `QTextLayout` does not break at '\n', so each line of the text gets a layout of its own. An
    // empty one still yields a line, so a blank line in a caption keeps its height.
    for (const QString &block : text.split(u'\n')) {
        QTextLayout layout(block, CaptionRowLook::textFont(), painter.device());
        layout.setTextOption(wrapping);
        layout.beginLayout();
        double height = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(field.width());
            line.setPosition(QPointF(0, height));
            height += line.height();
        }
        layout.endLayout();
        layout.draw(&painter, QPointF(field.left(), top));
        top += height;
        // `bottom()` is the last pixel row inside the field: for a top of 10 and a height of 40 it
        // is 49, so blocks from 50 on would be clipped away whole and are not laid out.
        if (top >= field.bottom() + 1)
            break;
    }
    painter.restore();
}

void paintToolButton(QPainter &painter, const QWidget *view, const QRect &rect, const QString &text, QColor colour,
                     bool autoRaise)
{
    QStyleOptionToolButton option;
    option.initFrom(view);
    option.rect = rect;
    option.text = text;
    option.toolButtonStyle = Qt::ToolButtonTextOnly;
    option.subControls = QStyle::SC_ToolButton;
    // Replaces the state `initFrom` copied from the view, so the list's own hover or focus does
    // not show on every button.
    option.state = QStyle::State_Enabled | (autoRaise ? QStyle::State_AutoRaise : QStyle::State_Raised);
    option.palette.setColor(QPalette::ButtonText, colour);
    view->style()->drawComplexControl(QStyle::CC_ToolButton, &option, &painter, view);
}

/// The "Start" and "End" controls of a selected row, each a label and its earlier and later buttons.
void paintTiming(QPainter &painter, const QWidget *view, const QRect &timing)
{
    const CaptionRowLook::TimingParts parts = CaptionRowLook::timingParts(timing);
    painter.save();
    painter.setFont(CaptionRowLook::timingFont());
    painter.setPen(CaptionRowLook::timingLabelColor());
    painter.drawText(parts.startLabel, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Start"));
    painter.drawText(parts.endLabel, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("End"));
    painter.restore();
    const QColor sign = view->palette().color(QPalette::ButtonText);
    for (const QRect &earlier : {parts.startEarlier, parts.endEarlier})
        paintToolButton(painter, view, earlier, QStringLiteral("−"), sign, false);
    for (const QRect &later : {parts.startLater, parts.endLater})
        paintToolButton(painter, view, later, QStringLiteral("+"), sign, false);
}

} // namespace

CaptionListDelegate::CaptionListDelegate(SubtitlesModel &model, CaptionListModel &rows, QUndoStack *undo, QListView *view)
    : QStyledItemDelegate(view), m_model(model), m_rows(rows), m_undo(undo), m_view(view)
{
}

// The key holds all that is passed to the measuring, such as "320|0|Hi" for an unselected row, so
// an edit or a resize finds a new entry and nothing has to be invalidated. The text goes in last
// because a "%1" typed in a caption would otherwise be taken for a place marker by the next `arg`.
int CaptionListDelegate::rowHeight(const QModelIndex &index) const
{
    const int width = m_view->viewport()->width();
    const bool selected = m_rows.isSelected(index.row());
    const QString &text = m_rows.caption(index.row()).text;
    const QString key = QStringLiteral("%1|%2|%3").arg(width).arg(selected).arg(text);
    auto height = m_heights.constFind(key);
    if (height == m_heights.constEnd()) {
        // Old texts and widths stay behind as entries, so the cache is emptied once it has grown
        // past this size. `insert` then sets the iterator anew, which `clear` has made invalid.
        if (m_heights.size() > 20000)
            m_heights.clear();
        height = m_heights.insert(key, CaptionRowLook::heightFor(text, width, selected));
    }
    return *height;
}

QSize CaptionListDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    // The gap belongs to the item above it, so the last row has none: three rows of 40 take 120
    // plus two gaps.
    const bool last = index.row() + 1 >= m_rows.rowCount();
    return {m_view->viewport()->width(), rowHeight(index) + (last ? 0 : spacing)};
}

void CaptionListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The row being worked in is a live `CaptionRow` over this place, painting itself.
    if (m_view->isPersistentEditorOpen(index))
        return;
    const int row = index.row();
    // `option.rect` includes the gap below the row; using `rowHeight` leaves that gap unpainted.
    const QRect place(option.rect.left(), option.rect.top(), option.rect.width(), rowHeight(index));
    const bool pill = m_rows.isOnPill(row);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (const std::optional<pv::Dyn> fill = CaptionRowLook::fill(pill, m_rows.isMatch(row), option.state & QStyle::State_MouseOver))
        CaptionRowLook::paintFill(*painter, m_view, place, *fill);
    const Caption &caption = m_rows.caption(row);
    const bool selected = m_rows.isSelected(row);
    const CaptionRowLook::Parts parts = CaptionRowLook::parts(place, selected);
    CaptionRowLook::paintTime(*painter, parts.time, SubtitlesTexts::shortTimecode(caption.start), CaptionRowLook::timeColor(m_view, pill));
    painter->setPen(CaptionRowLook::textColor(m_view, pill));
    paintText(*painter, parts.text, caption.text);
    paintToolButton(*painter, m_view, parts.menu, QStringLiteral("⋯"), CaptionRowLook::menuColor(m_view, pill), true);
    if (selected)
        paintTiming(*painter, m_view, parts.timing);
    painter->restore();
}

QWidget *CaptionListDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    // The casts in the two methods below rely on every editor being a `CaptionRow`.
    return new CaptionRow(m_model, m_undo, m_rows.caption(index.row()), parent);
}

void CaptionListDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // This is the row's own three-argument `update`, not the repaint of `QWidget`.
    static_cast<CaptionRow *>(editor)->update(m_rows.caption(index.row()), m_rows.canMerge(index.row()), m_rows.searchQuery());
}

void CaptionListDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Leaves out the gap as `paint` does, so the live row covers just what was painted there.
    const QRect place(option.rect.topLeft(), QSize(option.rect.width(), rowHeight(index)));
    if (editor->geometry() != place)
        editor->setGeometry(place);
    // Placed at once, so that a click passed on to it lands on the part under the pointer.
    static_cast<CaptionRow *>(editor)->place();
}
