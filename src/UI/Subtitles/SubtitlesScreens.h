#pragma once

class AppModel;
class AppServices;
class QUndoStack;
class ToolStageRegistry;
class ToolStripRegistry;

/// The subtitle editor's screens: registers the stage and the strip of "video.subtitles". Caption edits
/// go onto `undo`, the window's undo stack.
namespace SubtitlesScreens {

void registerAll(ToolStageRegistry &stages, ToolStripRegistry &strips, AppModel &app, AppServices &services,
                 QUndoStack &undo);

} // namespace SubtitlesScreens
