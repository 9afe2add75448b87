#pragma once

#include "App/Intelligence/IntelligenceGate.h"
#include "App/Intelligence/LanguageModelGateBackend.h"
#include "App/Intelligence/LanguageServices.h"
#include "App/Intelligence/ResidentLanguageModel.h"
#include "App/ToolUsage.h"
#include "Engine/OutputPolicy.h"
#include "Model/ToolRequirement.h"
#include "Platform/Core/HelperPrograms.h"
#include "Util/ThumbnailCache.h"
#include "Util/WaveformCache.h"

#include <chrono>

class QSettings;
class QThreadPool;

/// The services the application owns for its whole run and hands to whoever needs them: the thumbnail and
/// waveform caches, which load in the heavy lane, where the helper programs are found, the availability
/// probes of the tool requirements (the local language model's and the translation engine's answered from
/// the last look for a model file: made at construction and again at each `recheckLanguageModel`), the tool usage counts (over the settings store it
/// is given, which must outlive it), and the one local language model every language tool shares, with the
/// pool their runs take and the gate the screens ask. Created before the first window and the application
/// model, destroyed after them.
/// GUI thread; the caches load in their lane, the probes may be asked from any thread.
class AppServices {
public:
    /// At most this many preview loads (thumbnails, waveforms, film strips) run at once; the rest wait in the
    /// heavy lane's queue.
    static int maxCacheLoads();

    /// `languageModelIdle`: how long the language model keeps its weights without a new session.
    explicit AppServices(QSettings &settings, HelperPrograms helperPrograms = HelperPrograms(),
                         std::chrono::milliseconds languageModelIdle = ResidentLanguageModel::defaultIdleRelease());
    /// Cancels every cache load (those still running end on their own, storing nothing) and waits for the
    /// language runs, which use the model that goes with the services.
    ~AppServices();
    AppServices(const AppServices &) = delete;
    AppServices &operator=(const AppServices &) = delete;

    ThumbnailCache &thumbnails() { return m_thumbnails; }
    WaveformCache &waveforms() { return m_waveforms; }
    /// The heavy lane the caches load on; film strips make their frames there too.
    QThreadPool &previewPool();
    /// Copied into the jobs that run a helper program.
    const HelperPrograms &helperPrograms() const { return m_helperPrograms; }
    ToolRequirementProbes &requirements() { return m_requirements; }
    ToolUsage &toolUsage() { return m_toolUsage; }
    /// Where the batch tools file their results: the user's own results folder.
    const OutputPolicy &outputs() const { return m_outputs; }
    /// The language model over the file `LanguageModelLocation::current()` names.
    ResidentLanguageModel &languageModel() { return m_languageModel; }
    /// The language model and the lane of the language tools' runs.
    LanguageServices language();
    /// Whether the language model can run, for the screens that use it.
    const IntelligenceGate &intelligence() const { return m_intelligence; }
    /// The gate's backend, which tells when the model's own answer arrives.
    LanguageModelGateBackend &intelligenceBackend() { return m_intelligenceBackend; }
    /// Looks for the model file and asks the language model again, off the GUI thread (the window does when
    /// the application becomes active); the requirement probes and the gate follow its answer.
    void recheckLanguageModel() { m_intelligenceBackend.recheck(); }

private:
    ThumbnailCache m_thumbnails;
    WaveformCache m_waveforms;
    HelperPrograms m_helperPrograms;
    ToolRequirementProbes m_requirements;
    ToolUsage m_toolUsage;
    OutputPolicy m_outputs;
    ResidentLanguageModel m_languageModel;
    LanguageModelGateBackend m_intelligenceBackend;
    IntelligenceGate m_intelligence;
};
