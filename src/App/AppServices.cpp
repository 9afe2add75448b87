#include "App/AppServices.h"

#include "Tools/Language/LanguageModelLocation.h"

#include <QFileInfo>

int AppServices::maxCacheLoads()
{
    // Thumbnails, film strips and waveforms decode whole pictures and sound tracks: two at a time keep the
    // views responsive without taking the cores the jobs need.
    return 2;
}

int AppServices::maxLanguageRuns()
{
    // Each answer already spreads over the cores; two at once keep a chat answering while a summary runs.
    return 2;
}

namespace {

/// Whether the file the language tools would load is there. Asked when the services are made and at each
/// recheck, never while a tool row is drawn (the probes read the stored answer).
bool modelFileFound()
{
    const std::optional<QString> model = LanguageModelLocation::current();
    return model && QFileInfo(*model).isFile();
}

} // namespace

AppServices::AppServices(QSettings &settings, HelperPrograms helperPrograms,
                         std::chrono::milliseconds languageModelIdle)
    : m_thumbnails(m_cachePool), m_waveforms(m_cachePool), m_helperPrograms(std::move(helperPrograms)),
      m_toolUsage(settings), m_languageModel(&LanguageModelLocation::current, languageModelIdle),
      m_intelligenceBackend(m_languageModel, &modelFileFound, m_languagePool), m_intelligence(&m_intelligenceBackend)
{
    m_cachePool.setMaxThreadCount(maxCacheLoads());
    m_languagePool.setMaxThreadCount(maxLanguageRuns());
    // The translation engine is the same local model, so one look answers both.
    const auto found = [this] { return m_intelligenceBackend.modelFileFound(); };
    m_requirements.setAvailabilityProbe(ToolRequirement::languageModel, found);
    m_requirements.setAvailabilityProbe(ToolRequirement::translationEngine, found);
}

AppServices::~AppServices()
{
    // Both caches stop at once, then the queue is dropped and the running loads are waited for.
    m_thumbnails.cancelAll();
    m_waveforms.cancelAll();
    m_cachePool.clear();
    m_cachePool.waitForDone();
    // The tool models went first and fired their runs' tokens; what is still queued never starts.
    m_languagePool.clear();
    m_languagePool.waitForDone();
}
