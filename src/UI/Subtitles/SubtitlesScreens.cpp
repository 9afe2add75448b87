/*
 * Connects the subtitle tool to the shell: one factory builds its stage, another its strip. Both
 * capture the models by reference or pointer, so these must outlive every later call.
 */
#include "UI/Subtitles/SubtitlesScreens.h"

#include "Model/ToolIds.h"
#include "UI/Shell/ToolStageRegistry.h"
#include "UI/Strips/ToolStrip.h"
#include "UI/Subtitles/SubtitlesStage.h"
#include "UI/Subtitles/SubtitlesStrip.h"

#include "App/AppModel.h"
#include "App/ToolModels/SubtitlesModel.h"

namespace SubtitlesScreens {

void registerAll(ToolStageRegistry &stages, ToolStripRegistry &strips, AppModel &app, AppServices &, QUndoStack &undo)
{
    SubtitlesModel *subs = app.toolModel<SubtitlesModel>(ToolIds::videoSubtitles);
    // Both registries use this one id, which keeps the stage and the strip paired.
    const QString id = app.toolId(subs);
    stages.add(id, [&app, &undo, subs](const ToolStageInputs &inputs, QWidget *parent) -> QWidget * {
        return new SubtitlesStage(inputs, app, undo, *subs, parent);
    });
    strips.add(id, [&app, subs](StripContext &context, QWidget *parent) -> QWidget * {
        return new SubtitlesStrip(context, app, *subs, parent);
    });
}

} // namespace SubtitlesScreens
