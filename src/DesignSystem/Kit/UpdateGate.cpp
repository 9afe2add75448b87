#include "DesignSystem/Kit/UpdateGate.h"

namespace pv {

UpdateGate::UpdateGate(std::function<void()> refresh, QObject *parent) : QObject(parent), m_refresh(std::move(refresh))
{
}

void UpdateGate::request()
{
    if (m_pending)
        return;
    m_pending = true;
    // A queued call on the gate itself: it is dropped if the gate is deleted before it runs.
    QMetaObject::invokeMethod(this, &UpdateGate::runDue, Qt::QueuedConnection);
}

void UpdateGate::runDue()
{
    if (!m_pending)
        return;
    m_pending = false;
    m_refresh();
}

} // namespace pv
