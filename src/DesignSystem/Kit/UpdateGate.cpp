#include "DesignSystem/Kit/UpdateGate.h"

#include <QTimer>

namespace pv {

UpdateGate::UpdateGate(std::function<void()> refresh, QObject *parent) : QObject(parent), m_refresh(std::move(refresh))
{
}

void UpdateGate::request()
{
    if (m_pending)
        return;
    m_pending = true;
    // A timer rather than a posted call: the event loop handles every posted event in one pass, so a posted
    // refresh would run straight after the burst that asked for it and the two would freeze the window as one.
    QTimer::singleShot(1, this, [this] {
        m_pending = false;
        m_refresh();
    });
}

} // namespace pv
