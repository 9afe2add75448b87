#include "DesignSystem/Kit/LoopPass.h"

#include <QAbstractEventDispatcher>
#include <QObject>

#include <ctime>

namespace pv {

namespace {

std::chrono::nanoseconds threadCpuTime()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

} // namespace

LoopPass &LoopPass::instance()
{
    static LoopPass pass;
    return pass;
}

LoopPass::LoopPass()
{
    m_startedAt = m_previousStartedAt = threadCpuTime();
    auto *dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher)
        return;
    // A pass that may wait says it is about to block when it begins, and awake when it ends; a pass that
    // does not wait only says it is awake, when it begins.
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, [this] {
        m_blocking = true;
        begin();
    });
    QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, dispatcher, [this] {
        if (m_blocking)
            m_blocking = false;
        else
            begin();
    });
}

void LoopPass::begin()
{
    m_previousStartedAt = m_startedAt;
    m_startedAt = threadCpuTime();
}

std::chrono::nanoseconds LoopPass::spent() const { return threadCpuTime() - m_startedAt; }

std::chrono::nanoseconds LoopPass::sincePreviousBegan() const { return threadCpuTime() - m_previousStartedAt; }

} // namespace pv
