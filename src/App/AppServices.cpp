#include "App/AppServices.h"

#include <QThread>

#include <algorithm>

int AppServices::maxCacheLoads()
{
    // Thumbnails and waveforms decode whole pictures and sound tracks: a few at a time keep the views
    // responsive without taking the cores the jobs need.
    return std::clamp(QThread::idealThreadCount() / 2, 1, 4);
}

AppServices::AppServices(QSettings &settings, HelperPrograms helperPrograms)
    : m_thumbnails(m_cachePool), m_waveforms(m_cachePool), m_helperPrograms(std::move(helperPrograms)),
      m_toolUsage(settings)
{
    m_cachePool.setMaxThreadCount(maxCacheLoads());
}

AppServices::~AppServices()
{
    // Both caches stop at once, then the queue is dropped and the running loads are waited for.
    m_thumbnails.cancelAll();
    m_waveforms.cancelAll();
    m_cachePool.clear();
    m_cachePool.waitForDone();
}
