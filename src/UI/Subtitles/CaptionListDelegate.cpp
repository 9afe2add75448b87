#include "UI/Subtitles/CaptionListDelegate.h"

#include "UI/Subtitles/CaptionListModel.h"
#include "UI/Subtitles/CaptionRow.h"
#include "UI/Subtitles/SubtitlesTexts.h"

#include "App/ToolModels/SubtitlesModel.h"
#include "DesignSystem/Colors.h"
#include "DesignSystem/Tokens/Palette.h"
#include "DesignSystem/Typography.h"

#include <QLayout>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionToolButton>
#include <QTextLayout>
#include <QToolButton>

namespace {

/// Where the parts of a row lie, as the row's own layout places its widgets.
struct RowParts {
    QRectF time, text, menu, timing;
    RowParts(const QRectF &row, QSizeF menuSize, bool selected)
    {
        const QRectF inner = row.adjusted(CaptionRow::padX, CaptionRow::padY, -CaptionRow::padX, -CaptionRow::padY);
        const double line = inner.height() - (selected ? CaptionRow::timingGap + CaptionRow::timingRowHeight : 0);
        time = QRectF(inner.left(), inner.top() + CaptionRow::timeTopPad, CaptionRow::timeWidth, line);
        menu = QRectF(QPointF(inner.right() - menuSize.width(), inner.top()), menuSize);
        const double textLeft = inner.left() + CaptionRow::timeWidth + CaptionRow::gap;
        text = QRectF(textLeft, inner.top(), std::max(0.0, menu.left() - CaptionRow::gap - textLeft), line);
        timing = QRectF(inner.left() + CaptionRow::timeWidth + CaptionRow::gap, inner.top() + line + CaptionRow::timingGap,
                        inner.width() - CaptionRow::timeWidth - CaptionRow::gap, CaptionRow::timingRowHeight);
    }
};

/// The caption's lines as its text field lays them out: each line of the text wrapped to the field's width,
/// cut at the field's bottom.
void paintText(QPainter &painter, const QRectF &field, const QString &text)
{
    painter.save();
    painter.setClipRect(field);
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    double top = field.top();
    for (const QString &block : text.split(u'\n')) {
        QTextLayout layout(block, CaptionRow::textFont(), painter.device());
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
        if (top >= field.bottom())
            break;
    }
    painter.restore();
}

void paintToolButton(QPainter &painter, const QWidget *view, const QRectF &rect, const QString &text, QColor colour,
                     bool autoRaise)
{
    QStyleOptionToolButton option;
    option.initFrom(view);
    option.rect = rect.toRect();
    option.text = text;
    option.toolButtonStyle = Qt::ToolButtonTextOnly;
    option.subControls = QStyle::SC_ToolButton;
    option.state = QStyle::State_Enabled | (autoRaise ? QStyle::State_AutoRaise : QStyle::State_Raised);
    option.palette.setColor(QPalette::ButtonText, colour);
    view->style()->drawComplexControl(QStyle::CC_ToolButton, &option, &painter, view);
}

/// The "Start" and "End" groups of a selected row, each a label and its earlier and later buttons.
void paintTiming(QPainter &painter, const QWidget *view, const QRectF &timing)
{
    const QFont font = pv::font(pv::TypeToken::secondary);
    const QFontMetrics metrics(font);
    const QSizeF button(24, 22);
    double x = timing.left();
    for (const QString &label : {QStringLiteral("Start"), QStringLiteral("End")}) {
        const int width = metrics.horizontalAdvance(label);
        painter.setFont(font);
        // As on the row: the timing controls only show on the selection pill, light in both schemes.
        painter.setPen(QColor(0x5A, 0x5D, 0x63));
        painter.drawText(QRectF(x, timing.top(), width, timing.height()), Qt::AlignLeft | Qt::AlignVCenter, label);
        x += width + 8;
        for (const QString &sign : {QStringLiteral("−"), QStringLiteral("+")}) {
            const QRectF place(QPointF(x, timing.center().y() - button.height() / 2), button);
            paintToolButton(painter, view, place, sign, view->palette().color(QPalette::ButtonText), false);
            x += button.width() + 8;
        }
        x += 16 - 8;
    }
}

} // namespace

CaptionListDelegate::CaptionListDelegate(SubtitlesModel &model, CaptionListModel &rows, QUndoStack *undo, QListView *view)
    : QStyledItemDelegate(view), m_model(model), m_rows(rows), m_undo(undo), m_view(view)
{
}

int CaptionListDelegate::rowHeight(const QModelIndex &index) const
{
    const int width = m_view->viewport()->width();
    const bool selected = m_rows.isSelected(index.row());
    const QString &text = m_rows.caption(index.row()).text;
    const QString key = QStringLiteral("%1|%2|%3").arg(width).arg(selected).arg(text);
    auto height = m_heights.constFind(key);
    if (height == m_heights.constEnd()) {
        if (m_heights.size() > 20000)
            m_heights.clear();
        height = m_heights.insert(key, CaptionRow::heightFor(text, width, selected));
    }
    return *height;
}

QSize CaptionListDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const bool last = index.row() + 1 >= m_rows.rowCount();
    return {m_view->viewport()->width(), rowHeight(index) + (last ? 0 : spacing)};
}

void CaptionListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The row being worked in is a live `CaptionRow` over this place, painting itself.
    if (m_view->isPersistentEditorOpen(index))
        return;
    const int row = index.row();
    const QRectF place(option.rect.left(), option.rect.top(), option.rect.width(), rowHeight(index));
    const bool pill = m_rows.isOnPill(row);
    std::optional<pv::Dyn> fill;
    if (pill)
        fill = Palette::sel;
    else if (m_rows.isMatch(row))
        fill = Palette::emberSoft;
    else if (option.state & QStyle::State_MouseOver)
        fill = Palette::glass2;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (fill) {
        QPainterPath path;
        path.addRoundedRect(place, 14, 14);
        painter->fillPath(path, pv::color(m_view, *fill));
    }
    if (!m_menuSize) {
        QToolButton probe; // the row's menu button, measured once
        probe.setAutoRaise(true);
        probe.setText(QStringLiteral("⋯"));
        m_menuSize = probe.sizeHint();
    }
    const Caption &caption = m_rows.caption(row);
    const bool selected = m_rows.isSelected(row);
    const RowParts parts(place, *m_menuSize, selected);
    painter->setFont(CaptionRow::timeFont());
    painter->setPen(pill ? QColor(0x9A, 0x9D, 0xA3) : pv::color(m_view, Palette::fg3));
    painter->drawText(parts.time, Qt::AlignLeft | Qt::AlignTop, SubtitlesTexts::shortTimecode(caption.start));
    painter->setPen(pill ? Palette::selFg : pv::color(m_view, Palette::fg));
    paintText(*painter, parts.text, caption.text);
    paintToolButton(*painter, m_view, parts.menu, QStringLiteral("⋯"), pill ? Palette::selFg : pv::color(m_view, Palette::fg2),
                    true);
    if (selected)
        paintTiming(*painter, m_view, parts.timing);
    painter->restore();
}

QWidget *CaptionListDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    return new CaptionRow(m_model, m_undo, m_rows.caption(index.row()), parent);
}

void CaptionListDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    static_cast<CaptionRow *>(editor)->update(m_rows.caption(index.row()), m_rows.canMerge(index.row()), m_rows.searchQuery());
}

void CaptionListDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect place(option.rect.topLeft(), QSize(option.rect.width(), rowHeight(index)));
    if (editor->geometry() != place)
        editor->setGeometry(place);
    // Placed at once, so that a click passed on to it lands on the part under the pointer.
    if (editor->layout())
        editor->layout()->activate();
}
