#pragma once

#include "UI/Stage/StageServices.h"
#include "UI/Video/JobToolStage.h"

#include "Engine/Job.h"
#include "Model/FileItem.h"

#include <QWidget>

class SmartRenameModel;

/// A renamed copy: a check badge, the new name (at most two lines, shortened in the middle), "was <old
/// name>", the drag-out tile, "Show in Files" (the copy, selected) and Share. Names are plain text. GUI
/// thread; the services outlive it.
class RenameResult final : public QWidget {
    Q_OBJECT

public:
    RenameResult(StageServices services, FileResult output, FileItem source, QWidget *parent = nullptr);
};

/// The smart-rename tool's main area: the job stage over its runner, each file estimated at its own size,
/// a renamed single file shown by `RenameResult`; no follow-up tools. GUI thread.
class SmartRenameStage final : public JobToolStage {
    Q_OBJECT

public:
    SmartRenameStage(const ToolStageInputs &inputs, SmartRenameModel &smartRename, QWidget *parent = nullptr);
};
