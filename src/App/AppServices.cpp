#include "App/AppServices.h"

#include "Tools/Language/LanguageModelLocation.h"

#include <QFileInfo>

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
    // Looked for once, at start-up: the answer is read whenever a tool row is drawn, so it must not touch the
    // disk then. A model file added while the program runs counts from the next start.
    const std::optional<QString> model = LanguageModelLocation::current();
    const bool hasModel = model && QFileInfo(*model).isFile();
    m_requirements.setAvailabilityProbe(ToolRequirement::languageModel, [hasModel] { return hasModel; });
}

AppServices::~AppServices()
{
    // Both caches stop at once, then the queue is dropped and the running loads are waited for.
    m_thumbnails.cancelAll();
    m_waveforms.cancelAll();
    m_cachePool.clear();
    m_cachePool.waitForDone();
}
