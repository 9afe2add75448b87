/*
 * Fills a thread pool with tasks that block on a semaphore until the object is destroyed.
 */
#pragma once

#include <QSemaphore>
#include <QThreadPool>

#include <memory>

/// Takes every thread of `lane` until it goes, so what is queued behind waits.
class LaneHold {
public:
    explicit LaneHold(QThreadPool &lane) : m_threads(lane.maxThreadCount())
    {
        for (int i = 0; i < m_threads; ++i) {
            lane.start([started = m_started, release = m_release] {
                started->release();
                release->acquire();
            });
        }
        // Returns only once every task is running, so work already in the pool delays it.
        m_started->acquire(m_threads);
    }
    ~LaneHold() { m_release->release(m_threads); }
    LaneHold(const LaneHold &) = delete;
    LaneHold &operator=(const LaneHold &) = delete;

private:
    int m_threads;
    // Shared with the tasks, which may still use the semaphores after the object is gone.
    std::shared_ptr<QSemaphore> m_started = std::make_shared<QSemaphore>();
    std::shared_ptr<QSemaphore> m_release = std::make_shared<QSemaphore>();
};
