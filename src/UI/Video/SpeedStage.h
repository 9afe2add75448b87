#pragma once

#include "UI/Video/JobToolStage.h"

#include "Tools/Video/Speed/SpeedOptions.h"

class SpeedModel;

/// The speed tool's main area: the job stage over its runner, titled "Speeding up to 2×" or "Slowing down to
/// 0.5×" while it works, each file expected at its size divided by the speed (none until its length is
/// known). GUI thread.
class SpeedStage final : public JobToolStage {
    Q_OBJECT

public:
    SpeedStage(const ToolStageInputs &inputs, SpeedModel &speed, QWidget *parent = nullptr);

    /// The expected output of `file` under `options`; none while its length is unknown.
    static std::optional<qint64> estimate(const FileItem &file, const SpeedOptions &options);
};
