#pragma once

#include <QWidget>

class QHBoxLayout;
class RecentRow;
class ShellContext;

/// The landing view while no tool is selected: the mark, the invitation to drop files, the quick-start cards
/// of the tools that are listed, and the recent results once there are any. Dropping is the window's affair.
/// GUI thread; the context must outlive the view.
class HomeView final : public QWidget {
    Q_OBJECT

public:
    explicit HomeView(ShellContext &context, QWidget *parent = nullptr);

private:
    void refresh();

    ShellContext &m_context;
    RecentRow *m_recents;
};
