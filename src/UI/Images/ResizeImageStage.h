#pragma once

#include "UI/Video/JobToolStage.h"

#include "Tools/Images/Resize/ImageResizeOptions.h"

class ImageResizeModel;

/// The image resize tool's main area: the job stage over its runner, each picture with the size it is
/// predicted to come out at (none until its pixel size is known). GUI thread.
class ResizeImageStage final : public JobToolStage {
    Q_OBJECT

public:
    ResizeImageStage(const ToolStageInputs &inputs, ImageResizeModel &resize, QWidget *parent = nullptr);

    /// The predicted output of `file` under `options`; none while its pixel size is unknown.
    static std::optional<qint64> estimate(const FileItem &file, const ImageResizeOptions &options);
};
