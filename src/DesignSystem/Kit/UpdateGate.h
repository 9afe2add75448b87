#pragma once

#include <QObject>

#include <functional>

namespace pv {

/// Coalesces bursts of change notices into one refresh: `request()` schedules the refresh for the next turn
/// of the event loop unless one is already scheduled, so a thousand notices handled in one turn cost one
/// refresh. GUI thread; a child of the object it refreshes, so a scheduled refresh dies with it.
class UpdateGate final : public QObject {
    Q_OBJECT

public:
    UpdateGate(std::function<void()> refresh, QObject *parent);

    void request();
    bool isPending() const { return m_pending; }

private:
    void runDue();

    std::function<void()> m_refresh;
    bool m_pending = false;
};

} // namespace pv
