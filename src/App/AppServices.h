#pragma once

#include "App/ToolUsage.h"
#include "Engine/OutputPolicy.h"
#include "Model/ToolRequirement.h"
#include "Platform/Core/HelperPrograms.h"
#include "Util/ThumbnailCache.h"
#include "Util/WaveformCache.h"

#include <QThreadPool>

class QSettings;

/// The services the application owns for its whole run and hands to whoever needs them: the thumbnail and
/// waveform caches with their own small thread pool, where the helper programs are found, the availability
/// probes of the tool requirements (the local language model's answered from a look made once, at
/// construction) and the tool usage counts (over the settings store it is given, which must outlive it).
/// Created before the first window and destroyed after the last.
/// GUI thread; the caches load on the pool, the probes may be asked from any thread.
class AppServices {
public:
    /// At most this many preview loads (thumbnails, waveforms, film strips) run at once; the rest wait in the
    /// pool's queue.
    static int maxCacheLoads();

    explicit AppServices(QSettings &settings, HelperPrograms helperPrograms = HelperPrograms());
    /// Cancels every cache load and waits for those still running, so nothing outlives the services.
    ~AppServices();
    AppServices(const AppServices &) = delete;
    AppServices &operator=(const AppServices &) = delete;

    ThumbnailCache &thumbnails() { return m_thumbnails; }
    WaveformCache &waveforms() { return m_waveforms; }
    /// The preview pool the caches load on; film strips make their frames there too.
    QThreadPool &previewPool() { return m_cachePool; }
    /// Copied into the jobs that run a helper program.
    const HelperPrograms &helperPrograms() const { return m_helperPrograms; }
    ToolRequirementProbes &requirements() { return m_requirements; }
    ToolUsage &toolUsage() { return m_toolUsage; }
    /// Where the batch tools file their results: the user's own results folder.
    const OutputPolicy &outputs() const { return m_outputs; }

private:
    QThreadPool m_cachePool; // first: outlives the caches that use it
    ThumbnailCache m_thumbnails;
    WaveformCache m_waveforms;
    HelperPrograms m_helperPrograms;
    ToolRequirementProbes m_requirements;
    ToolUsage m_toolUsage;
    OutputPolicy m_outputs;
};
