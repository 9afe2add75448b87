#pragma once

#include "UI/Video/JobToolStage.h"

class AppModel;
class MergeModel;

/// The merge tool's main area: the job stage over one job of all listed clips (never a batch queue), whose
/// editor lists the clips in the order they are joined ("Plays top to bottom") in a `MergeClipList`, and ends
/// with "Add more". Dragging a row onto another puts it just before that one. GUI thread; the models outlive
/// it.
class MergeStage final : public JobToolStage {
    Q_OBJECT

public:
    MergeStage(const ToolStageInputs &inputs, AppModel &app, MergeModel &merge, QWidget *parent = nullptr);

    /// "Merging 1 video", "Merging 3 videos".
    static QString workingTitle(int fileCount);
    /// "Add at least one more video" up to one file, else "Drag a clip to change the order".
    static QString hint(int fileCount);
};
