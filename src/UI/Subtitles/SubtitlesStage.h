#pragma once

#include "UI/Video/JobToolStage.h"

class AppModel;
class QUndoStack;
class SubtitlesModel;

/// The subtitle tool's main area: the drop prompt without a clip, the subtitle editor over the first clip,
/// the export's progress while it runs, and its result card (with "Subtitle another") once it finished.
/// GUI thread; the models and the undo stack outlive it.
class SubtitlesStage final : public JobToolStage {
    Q_OBJECT

public:
    SubtitlesStage(const ToolStageInputs &inputs, AppModel &app, QUndoStack &undo, SubtitlesModel &subtitles,
                   QWidget *parent = nullptr);
};
