#pragma once

class AppModel;
class AppServices;
class ToolStageRegistry;
class ToolStripRegistry;

/// Registers the PDF watermark tool's stage and strip under its record's identifier and installs its logo
/// chooser. Call once, before the stage container and the strip are built. GUI thread.
namespace PdfWatermarkScreens {

void registerAll(ToolStageRegistry &stages, ToolStripRegistry &strips, AppModel &app, AppServices &services);

} // namespace PdfWatermarkScreens
