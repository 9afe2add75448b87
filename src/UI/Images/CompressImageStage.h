#pragma once

#include "UI/Video/JobToolStage.h"

class ImageCompressModel;

/// The image compress tool's main area: the job stage over its runner, each picture a job of the batch with
/// its predicted size, "Compressing to <n> KB" while it runs. GUI thread.
class CompressImageStage final : public JobToolStage {
    Q_OBJECT

public:
    CompressImageStage(const ToolStageInputs &inputs, ImageCompressModel &compress, QWidget *parent = nullptr);
};
