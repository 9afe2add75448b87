/*
 * Stops file probes through the cancel tokens kept per file id, whether they are waiting or
 * running.
 */
#include "App/Background/FileProbes.h"

#include "App/Background/BackgroundWork.h"

FileProbes::FileProbes(QObject *parent)
    : QObject(parent), m_queue(BackgroundWork::lane(BackgroundWork::Lane::light), WorkQueue::kPoolWide)
{
}

FileProbes::~FileProbes()
{
    for (const CancelToken &probe : std::as_const(m_pending))
        probe.cancel();
}

void FileProbes::forgetAllBut(const QSet<QUuid> &listed)
{
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (listed.contains(it.key())) {
            ++it;
        } else {
            // Fired before the erase, which drops this object's copy of the token and yields the
            // next entry.
            it.value().cancel();
            it = m_pending.erase(it);
        }
    }
}
