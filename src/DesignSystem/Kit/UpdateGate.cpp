#include "DesignSystem/Kit/UpdateGate.h"

#include "DesignSystem/Kit/TurnQueue.h"

#include <QCoreApplication>
#include <QPointer>

#include <limits>

namespace pv {

namespace {

/// The refreshes due take turns. A burst that wakes every view at once (files dropped: the stage switch, the
/// queue, the strip, the figures) would otherwise run its refreshes back to back, and the window could neither
/// paint nor take input until the last had run. Each turn runs the refreshes that were due when it began, for
/// a few milliseconds at most. A child of the application object, so its timer goes with the event loop it
/// runs on.
TurnQueue &turns()
{
    static QPointer<TurnQueue> shared;
    if (!shared)
        shared = new TurnQueue(std::chrono::milliseconds(4), std::numeric_limits<int>::max(),
                               QCoreApplication::instance());
    return *shared;
}

} // namespace

int UpdateGate::s_pending = 0;

UpdateGate::UpdateGate(std::function<void()> refresh, QObject *parent) : QObject(parent), m_refresh(std::move(refresh))
{
}

UpdateGate::~UpdateGate()
{
    if (m_pending)
        --s_pending;
}

int UpdateGate::pendingCount() { return s_pending; }

void UpdateGate::request()
{
    if (m_pending)
        return;
    m_pending = true;
    ++s_pending;
    turns().post(this, [this] { runDue(); });
}

void UpdateGate::runDue()
{
    if (!m_pending)
        return;
    m_pending = false;
    --s_pending;
    m_refresh();
}

} // namespace pv
