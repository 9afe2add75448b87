#pragma once

#include "UI/Video/JobToolStage.h"

class AppModel;
class AppServices;
class TrimModel;

/// The trim tool's main area: the job stage over one clip (never a batch queue), whose editor marks ranges of
/// the first listed file on the scrubber, several allowed. While the clip is being probed the editor shows it
/// as `ReadingClip`; with two files or more a note names the clip used. The editor prepares the model for the
/// first file (again when its length arrives) and asks for a new prediction of the export after every change
/// of the options. GUI thread; the models and services outlive it.
class TrimStage final : public JobToolStage {
    Q_OBJECT

public:
    TrimStage(const ToolStageInputs &inputs, AppModel &app, AppServices &services, TrimModel &trim,
              QWidget *parent = nullptr);

    /// "Trim works on one clip at a time, using <name>."
    static QString oneClipNote(const FileItem &file);
};
