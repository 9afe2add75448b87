#pragma once

class AppModel;
class AppServices;
class ToolStageRegistry;
class ToolStripRegistry;

/// The video family's screens: registers the stage and the control strip of each video tool that has its own
/// screen, under the identifier of the tool's record (found through its view model). The compress tool's
/// strip switches between the one-video and the batch strip as the files and its runner change. Call once,
/// before the stage container and the strip are built; the model and the services must outlive the
/// registries' use. GUI thread.
namespace VideoScreens {

void registerAll(ToolStageRegistry &stages, ToolStripRegistry &strips, AppModel &app, AppServices &services);

} // namespace VideoScreens
