#pragma once

#include <QWidget>

#include <functional>

class QVBoxLayout;
class ShellContext;

/// Every recent result, newest first, one row each (name and summary); "Files you finish show up here." when
/// there are none. Clicking a row calls `onPick` first, then opens the result through the context. Rebuilt
/// when the recents change. GUI thread; the context must outlive the list.
class RecentList final : public QWidget {
    Q_OBJECT

public:
    RecentList(ShellContext &context, std::function<void()> onPick, QWidget *parent = nullptr);

private:
    void refresh();

    ShellContext &m_context;
    std::function<void()> m_onPick;
    QVBoxLayout *m_rows;
};
