#pragma once

#include "UI/Editors/RangeTrimStage.h"

class AppModel;
class AppServices;
class TrimModel;

/// The trim tool's main area: the trim stage over the first listed clip, marking its ranges over the clip's frames.
/// While the clip is being probed the editor shows it as `ReadingClip`; with two files or more a note names the
/// clip used. The editor asks for a new prediction of the export after every change of the options. GUI thread;
/// the models and services outlive it.
class TrimStage final : public RangeTrimStage {
    Q_OBJECT

public:
    TrimStage(const ToolStageInputs &inputs, AppModel &app, AppServices &services, TrimModel &trim,
              QWidget *parent = nullptr);

    /// "Trim works on one clip at a time, using <name>."
    static QString oneClipNote(const FileItem &file);
};
