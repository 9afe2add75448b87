#pragma once

class AppModel;
class AppServices;
class ToolStageRegistry;
class ToolStripRegistry;

/// The image family's screens: registers the stage and the control strip of the five image tools under their
/// records' identifiers and installs the photo watermark's logo chooser. Call once, before the stage
/// container and the strip are built; the model and the services must outlive the registries' use. GUI
/// thread.
namespace ImageScreens {

void registerAll(ToolStageRegistry &stages, ToolStripRegistry &strips, AppModel &app, AppServices &services);

} // namespace ImageScreens
