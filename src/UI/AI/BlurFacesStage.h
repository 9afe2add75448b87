#pragma once

#include "UI/Video/JobToolStage.h"

class BlurFacesModel;

/// The blur-faces tool's main area: the job stage over its runner, each file estimated at its own size; a
/// finished photo is compared before and after, a finished video shows its sizes. GUI thread.
class BlurFacesStage final : public JobToolStage {
    Q_OBJECT

public:
    BlurFacesStage(const ToolStageInputs &inputs, BlurFacesModel &blurFaces, QWidget *parent = nullptr);
};
