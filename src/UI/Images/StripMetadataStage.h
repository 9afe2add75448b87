#pragma once

#include "UI/Video/JobToolStage.h"

class StripMetadataModel;

/// The metadata removal tool's main area: the job stage over its runner, each picture estimated at its own
/// size, the working title following the scope. GUI thread.
class StripMetadataStage final : public JobToolStage {
    Q_OBJECT

public:
    StripMetadataStage(const ToolStageInputs &inputs, StripMetadataModel &strip, QWidget *parent = nullptr);
};
