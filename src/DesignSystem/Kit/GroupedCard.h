#pragma once

#include <QWidget>

class QVBoxLayout;

namespace pv {

/// A row divider: 1 px of `separator`, starting 100 px from the leading edge.
class RowSeparator final : public QWidget {
    Q_OBJECT

public:
    static constexpr int leadingInset = 100;

    explicit RowSeparator(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

/// The plain card of file lists and panels: rows stacked with no spacing and a `RowSeparator` before every row
/// but the first, on `groupedSurface` inside a radius-10 outline with a 1-px `separator` border. GUI thread.
class GroupedCard final : public QWidget {
    Q_OBJECT

public:
    static constexpr double radius = 10;

    explicit GroupedCard(QWidget *parent = nullptr);

    /// Appends `row` (reparented to the card).
    void addRow(QWidget *row);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_rows;
};

} // namespace pv
