/*
 * Lays items out in rows of fixed-width cells. Measuring and placing share one routine, arrange:
 * heightForWidth runs it without applying and setGeometry runs it with apply, so the reported
 * height and the real placement follow the same arithmetic.
 */
#include "DesignSystem/Kit/FlowGridLayout.h"

#include <QWidget>

#include <algorithm>

namespace pv {

FlowGridLayout::FlowGridLayout(int columnWidth, int spacing, int rowSpacing, QMargins bleed, QWidget *parent)
    : QLayout(parent), m_columnWidth(std::max(columnWidth, 1)), m_rowSpacing(rowSpacing), m_bleed(bleed)
{
    setSpacing(spacing);
    setContentsMargins(0, 0, 0, 0);
}

FlowGridLayout::~FlowGridLayout()
{
    qDeleteAll(m_items);
}

int FlowGridLayout::columnsAt(int width) const
{
    const int gap = std::max(spacing(), 0);
    // n columns need n widths and n - 1 gaps, so one gap is added before dividing: with columns of
    // 100 and a gap of 10, a width of 320 gives 330 / 110 = 3, and 319 gives 2.
    return std::max(1, (width + gap) / (m_columnWidth + gap));
}

void FlowGridLayout::takeAll()
{
    qDeleteAll(m_items); // the layout's items only: their widgets stay with their parent
    m_items.clear();
    invalidate();
}

void FlowGridLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *FlowGridLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *FlowGridLayout::takeAt(int index)
{
    // The caller owns the item taken; null past the end is what stops a loop that drains the
    // layout.
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int FlowGridLayout::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const int inner = width - margins.left() - margins.right();
    return arrange(QRect(0, 0, inner, 0), false) + margins.top() + margins.bottom();
}

QSize FlowGridLayout::sizeHint() const
{
    const QMargins margins = contentsMargins();
    // The hint is one column wide, so its height is that of all the items stacked.
    return {m_columnWidth + margins.left() + margins.right(), heightForWidth(m_columnWidth + margins.left() + margins.right())};
}

QSize FlowGridLayout::minimumSize() const
{
    const QMargins margins = contentsMargins();
    return {m_columnWidth + margins.left() + margins.right(), margins.top() + margins.bottom()};
}

void FlowGridLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect.marginsRemoved(contentsMargins()), true);
}

int FlowGridLayout::arrange(const QRect &rect, bool apply) const
{
    if (m_items.isEmpty())
        return 0;
    const int gap = std::max(spacing(), 0);
    const int columns = columnsAt(rect.width());
    const int itemWidth = m_columnWidth + m_bleed.left() + m_bleed.right();
    int y = rect.y();
    for (qsizetype rowStart = 0; rowStart < m_items.size(); rowStart += columns) {
        const qsizetype rowEnd = std::min<qsizetype>(rowStart + columns, m_items.size());
        // Measured without the bleed: a hint of 60 with a bleed of 5 above and below counts as 50.
        int rowHeight = 0;
        for (qsizetype at = rowStart; at < rowEnd; ++at)
            rowHeight = std::max(rowHeight, m_items.at(at)->sizeHint().height() - m_bleed.top() - m_bleed.bottom());
        if (apply) {
            for (qsizetype at = rowStart; at < rowEnd; ++at) {
                QLayoutItem *item = m_items.at(at);
                const int x = rect.x() + int(at - rowStart) * (m_columnWidth + gap);
                // The bleed shifts the item out of its cell: a cell at x 110 with a left bleed of
                // 5 starts at 105. The height is the item's own hint, not the row's.
                item->setGeometry(QRect(x - m_bleed.left(), y - m_bleed.top(), itemWidth, item->sizeHint().height()));
            }
        }
        // No spacing follows the last row, so the returned height ends with its cells.
        y += rowHeight + (rowEnd < m_items.size() ? m_rowSpacing : 0);
    }
    return y - rect.y();
}

} // namespace pv
