#pragma once

#include "UI/Video/JobToolStage.h"

#include "Tools/AI/Upscale/UpscaleFactor.h"

class UpscaleModel;

/// The upscale tool's main area: the job stage over its runner with each photo's expected size at the
/// chosen factor; a finished photo is compared before and after, on a magnified detail made on the pool once
/// the one photo is done (until then, and when it cannot be made, on the files themselves). GUI thread.
class UpscaleStage final : public JobToolStage {
    Q_OBJECT

public:
    UpscaleStage(const ToolStageInputs &inputs, UpscaleModel &upscale, QWidget *parent = nullptr);

    /// The expected size of `file` enlarged by `factor`: its bytes × N² × 0.6, truncated.
    static qint64 estimate(const FileItem &file, UpscaleFactor factor);

private:
    void prepareComparison();

    UpscaleModel &m_upscale;
};
