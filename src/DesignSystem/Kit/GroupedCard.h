#pragma once

#include <QWidget>

class QVBoxLayout;

namespace pv {

/// A row divider: 1 px of `separator`, starting `inset` px (100 unless told) from the leading edge.
class RowSeparator final : public QWidget {
    Q_OBJECT

public:
    static constexpr int leadingInset = 100;

    explicit RowSeparator(QWidget *parent = nullptr, int inset = leadingInset);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_inset;
};

/// The plain card of file lists and panels: rows stacked with no spacing and a `RowSeparator` before every row
/// but the first, on `groupedSurface` inside a radius-10 outline with a 1-px `separator` border. GUI thread.
class GroupedCard final : public QWidget {
    Q_OBJECT

public:
    static constexpr double radius = 10;

    /// `separatorInset`: where the separators between rows start (a form's rows: at their text).
    explicit GroupedCard(QWidget *parent = nullptr, int separatorInset = RowSeparator::leadingInset);

    /// Appends `row` (reparented to the card).
    void addRow(QWidget *row);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_rows;
    int m_separatorInset;
};

} // namespace pv
