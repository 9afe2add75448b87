#pragma once

#include "DesignSystem/Kit/PopoverLayer.h"

#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class ShellContext;

/// The home view's recent results: a "Recent" header with "Show all" (a popover listing every result) over
/// the newest three as chips, each a third of the row wide. Rebuilt when the recents change. GUI thread; the
/// context must outlive the row.
class RecentRow final : public QWidget {
    Q_OBJECT

public:
    static constexpr int chipCount = 3;

    explicit RecentRow(ShellContext &context, QWidget *parent = nullptr);

    /// Whether the "Show all" popover is open.
    bool showsAll() const { return m_popover != nullptr; }

private:
    void refresh();
    void showAll();

    ShellContext &m_context;
    QHBoxLayout *m_chips;
    QPointer<pv::PopoverLayer> m_popover;
};
