#pragma once

#include "UI/Video/JobToolStage.h"

class AppModel;
class ResizeCropModel;

/// The resize-and-crop tool's main area: the job stage over one clip (never a batch queue), whose editor shows
/// a still of the first listed file with the crop box on it, or `ReadingClip` until its picture size is known;
/// with two files or more a note names the clip used. The editor prepares the model for each new first file,
/// and applies a shape chosen before the probe once the picture size arrives. GUI thread; the models and
/// services outlive it.
class ResizeCropStage final : public JobToolStage {
    Q_OBJECT

public:
    ResizeCropStage(const ToolStageInputs &inputs, AppModel &app, ResizeCropModel &resize, QWidget *parent = nullptr);

    /// "Crop works on one clip at a time, using <name>."
    static QString oneClipNote(const FileItem &file);
};
