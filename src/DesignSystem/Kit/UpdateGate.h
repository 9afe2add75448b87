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
    ~UpdateGate() override;

    void request();
    bool isPending() const { return m_pending; }
    /// How many gates, all told, have a refresh scheduled and not yet run: zero once the views have caught up
    /// with every change notice handled so far.
    static int pendingCount();

private:
    /// Runs the refresh if one is still due. Refreshes due at once take turns of the event loop, a few
    /// milliseconds each, so a burst that wakes every view leaves the window room to paint between them.
    void runDue();

    std::function<void()> m_refresh;
    bool m_pending = false;
    static int s_pending;
};

} // namespace pv
