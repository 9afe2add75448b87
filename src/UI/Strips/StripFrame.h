#pragma once

#include "DesignSystem/Kit/Factory.h"
#include "DesignSystem/Kit/GlassFrame.h"

#include <QPointer>

/// The glass bar every control strip sits in: 98 px high, radius 24 with its shadow, its row inset 20 px from
/// the leading and 12 px from the trailing edge. The row is built twice, once full and once compact
/// (`StripCompact` written false and true); the full row is shown while its natural width fits, else the
/// compact one, even when that does not fit either. Both rows ignore their width for the layout above, so a
/// wide row never holds the window open. GUI thread; owns both rows.
class StripFrame : public pv::GlassFrame {
    Q_OBJECT

public:
    static constexpr int barHeight = 98;
    static constexpr int leadingInset = 20;
    static constexpr int trailingInset = 12;

    /// The row now shown (full or compact).
    QWidget *shownRow() const;
    bool isCompact() const { return m_compact; }
    QWidget *fullRow() const { return m_full; }
    QWidget *compactRow() const { return m_compactRow; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    /// Builds both variants of the row with `row` (called twice, parent given).
    explicit StripFrame(const pv::Factory &row, QWidget *parent = nullptr);

    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// Places both rows and shows the one that fits.
    void fit();

    QPointer<QWidget> m_full;
    QPointer<QWidget> m_compactRow;
    bool m_compact = false;
};
