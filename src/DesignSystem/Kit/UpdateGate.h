#pragma once

#include <QObject>

#include <functional>

namespace pv {

/// Coalesces bursts of change notices into one call a moment later: `request()` schedules the call unless one
/// is already scheduled, so a thousand notices handled in one pass of the event loop cost one refresh, run in
/// a later turn. GUI thread; a child of the object it refreshes, so a queued call dies with it.
class UpdateGate final : public QObject {
    Q_OBJECT

public:
    UpdateGate(std::function<void()> refresh, QObject *parent);

    void request();
    bool isPending() const { return m_pending; }

private:
    std::function<void()> m_refresh;
    bool m_pending = false;
};

} // namespace pv
