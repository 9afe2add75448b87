#pragma once

#include "UI/Video/JobToolStage.h"

class AppModel;
class ImageWatermarkModel;

/// The photo watermark tool's main area: the job stage over its runner whose editor (kept before the run for
/// one photo and for several) is the watermark editor over the first photo of the list, with the list of all
/// photos under it from two. GUI thread; the models and services outlive it.
class ImageWatermarkStage final : public JobToolStage {
    Q_OBJECT

public:
    ImageWatermarkStage(const ToolStageInputs &inputs, AppModel &app, ImageWatermarkModel &watermark, QWidget *parent = nullptr);
};
