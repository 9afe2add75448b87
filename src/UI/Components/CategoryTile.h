#pragma once

#include "Model/ToolCategory.h"

#include <QWidget>

/// The gradient tile of a tool category: a rounded square of side `size` in the category's gradient with a lit
/// top rim and the category's symbol in white. Decorative: hidden from accessibility, transparent to clicks.
/// GUI thread.
class CategoryTile final : public QWidget {
    Q_OBJECT

public:
    explicit CategoryTile(ToolCategory category, double size = 22, QWidget *parent = nullptr);

    ToolCategory category() const { return m_category; }
    double tileSize() const { return m_size; }

    /// 6.5 at the default side of 22, growing with the side.
    static double cornerRadius(double size) { return 6.5 * size / 22.0; }
    /// The symbol's side: 58 % of the tile's.
    static double symbolSize(double size) { return size * 0.58; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ToolCategory m_category;
    double m_size;
};
