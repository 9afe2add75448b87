#include "DesignSystem/Kit/UpdateGate.h"

#include <QTimer>

namespace pv {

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
    // A timer rather than a posted call: the event loop handles every posted event in one pass, so a posted
    // refresh would run straight after the burst that asked for it and the two would freeze the window as one.
    QTimer::singleShot(1, this, [this] {
        m_pending = false;
        --s_pending;
        m_refresh();
    });
}

} // namespace pv
