#pragma once

#include "UI/Shell/ToolStageRegistry.h"

#include <QWidget>

class AppModel;
class QUndoStack;
class SubtitlesModel;

namespace pv {
class SwapHost;
} // namespace pv

/// The subtitle tool's main area: the drop prompt without a clip and without an export; the export's report
/// while it runs and once it ended (its rows, then the result card over them); otherwise the subtitle editor
/// over the first clip. Delete empties the list unless a batch runs. GUI thread; the models, the undo stack
/// and the inputs' context and services outlive it.
class SubtitlesStage final : public QWidget {
    Q_OBJECT

public:
    SubtitlesStage(const ToolStageInputs &inputs, AppModel &app, QUndoStack &undo, SubtitlesModel &subtitles,
                   QWidget *parent = nullptr);

    /// "empty", "running", "finished" or "editor".
    QString screen() const;
    /// The view shown now.
    QWidget *current() const;

private:
    void refresh();
    void deleteCommand();

    ToolStageInputs m_inputs;
    AppModel &m_app;
    QUndoStack &m_undo;
    SubtitlesModel &m_subs;
    pv::SwapHost *m_host;
};
