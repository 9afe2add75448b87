#include "App/AppServices.h"

int AppServices::maxCacheLoads()
{
    // Thumbnails, film strips and waveforms decode whole pictures and sound tracks: two at a time keep the
    // views responsive without taking the cores the jobs need.
    return 2;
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
