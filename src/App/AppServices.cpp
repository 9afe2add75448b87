#include "App/AppServices.h"

#include "App/Background/BackgroundWork.h"
#include "Tools/Language/LanguageModelLocation.h"

#include <QFileInfo>

int AppServices::maxCacheLoads()
{
    return BackgroundWork::lane(BackgroundWork::Lane::heavy).maxThreadCount();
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
    : m_thumbnails(previewPool()), m_waveforms(previewPool()), m_helperPrograms(std::move(helperPrograms)),
      m_toolUsage(settings), m_languageModel(&LanguageModelLocation::current, languageModelIdle),
      m_intelligenceBackend(m_languageModel, &modelFileFound, *language().pool),
      m_intelligence(&m_intelligenceBackend)
{
    // The translation engine is the same local model, so one look answers both.
    const auto found = [this] { return m_intelligenceBackend.modelFileFound(); };
    m_requirements.setAvailabilityProbe(ToolRequirement::languageModel, found);
    m_requirements.setAvailabilityProbe(ToolRequirement::translationEngine, found);
}

AppServices::~AppServices()
{
    // Both caches stop at once: their queued loads never start their work, and the running ones end on their
    // own, storing nothing.
    m_thumbnails.cancelAll();
    m_waveforms.cancelAll();
    // The language runs use the model and the gate's backend, which go with the services. The tool models
    // went first and fired their runs' tokens, so the lane only holds runs that are stopping.
    language().pool->waitForDone();
}

QThreadPool &AppServices::previewPool()
{
    return BackgroundWork::lane(BackgroundWork::Lane::heavy);
}

LanguageServices AppServices::language()
{
    return {&m_languageModel, &BackgroundWork::lane(BackgroundWork::Lane::language)};
}
