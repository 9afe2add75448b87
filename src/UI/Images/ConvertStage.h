#pragma once

#include "UI/Video/JobToolStage.h"

class ImageConvertModel;

/// The image convert tool's main area: the job stage over its runner, "Converting to <format>" while it runs.
/// GUI thread.
class ConvertStage final : public JobToolStage {
    Q_OBJECT

public:
    ConvertStage(const ToolStageInputs &inputs, ImageConvertModel &convert, QWidget *parent = nullptr);
};
