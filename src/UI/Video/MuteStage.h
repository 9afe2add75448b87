#pragma once

#include "UI/Video/JobToolStage.h"

class MuteModel;

/// The mute tool's main area: the job stage over its runner, each listed video a job of the batch whose
/// output is expected at the video's own size (the picture is copied as is). GUI thread.
class MuteStage final : public JobToolStage {
    Q_OBJECT

public:
    MuteStage(const ToolStageInputs &inputs, MuteModel &mute, QWidget *parent = nullptr);
};
