#include "DesignSystem/Kit/PacedTimer.h"

#include "DesignSystem/Kit/LoopPass.h"
#include "DesignSystem/Kit/RepaintPacing.h"

namespace pv {

PacedTimer::PacedTimer(std::function<void()> work, QObject *parent) : QObject(parent), m_work(std::move(work))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &PacedTimer::fire);
    LoopPass::instance();
}

void PacedTimer::start(int ms) { m_timer.start(ms); }

void PacedTimer::fire()
{
    // The repaint put off is drawn within two passes, so this cannot put the work off for ever.
    if (RepaintPacing::isWaiting()) {
        m_timer.start(0);
        return;
    }
    if (!m_putOff && LoopPass::instance().isFull()) {
        m_putOff = true;
        m_timer.start(0);
        return;
    }
    m_putOff = false;
    m_work();
}

} // namespace pv
