#pragma once

class AppModel;
class AppServices;
class ToolStageRegistry;
class ToolStripRegistry;

/// The audio tools' screens: audio convert and audio trim, and the replace-audio editor with its strip
/// ("video.replaceAudio", edited with audio). Registers their stages and strips and wires what the editor
/// asks of the app. GUI thread; everything given outlives the window.
namespace AudioScreens {

void registerAll(ToolStageRegistry &stages, ToolStripRegistry &strips, AppModel &app, AppServices &services);

} // namespace AudioScreens
