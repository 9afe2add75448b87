#pragma once

#include <QLayout>
#include <QList>
#include <QMargins>

namespace pv {

/// A grid of equal columns that fills its width: as many `columnWidth`-wide columns as fit, `spacing` apart,
/// items in reading order, each row as tall as its tallest item and every item aligned to the top of its row.
/// An item's widget may reach `bleed` beyond its cell (a ring, a dot, a wider turned page): the bleed is added
/// around the cell and not counted in the grid, so neighbours' widgets may overlap (give them masks). Gives
/// its height for a width, so a scroll area above it grows with the items. GUI thread; owns its items.
class FlowGridLayout final : public QLayout {
public:
    FlowGridLayout(int columnWidth, int spacing, int rowSpacing, QMargins bleed = {}, QWidget *parent = nullptr);
    ~FlowGridLayout() override;

    /// The number of columns at `width`: at least 1.
    int columnsAt(int width) const;
    /// Takes every item out without touching their widgets, so the owner can lay them out again in a new
    /// order with `addWidget`.
    void takeAll();

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    /// Places the items within `rect` (when `apply`) and returns the height used.
    int arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_items;
    int m_columnWidth;
    int m_rowSpacing;
    QMargins m_bleed;
};

} // namespace pv
