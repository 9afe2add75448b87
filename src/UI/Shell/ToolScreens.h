#pragma once

class AppModel;
class AppServices;
class QUndoStack;
class ToolStageRegistry;
class ToolStripRegistry;

/// Every family's screens: registers the stage and the strip of each tool the families build. The main
/// window calls it once, before it builds the views that look the screens up; caption edits go onto `undo`.
namespace ToolScreens {

void registerAll(ToolStageRegistry &stages, ToolStripRegistry &strips, AppModel &app, AppServices &services,
                 QUndoStack &undo);

} // namespace ToolScreens
