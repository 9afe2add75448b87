#pragma once

class AppModel;
class AppServices;
class ToolStageRegistry;
class ToolStripRegistry;

/// The AI family's screens for the job-based tools (transcribe, remove background, smart rename, blur faces,
/// scan to PDF, upscale) and the text tools (summarize, meeting notes, video chapters, receipts): registers
/// each tool's stage and control strip under the identifier of its record. Call once, before the stage
/// container and the strip are built; the model and the services must outlive the registries' use. GUI
/// thread.
namespace AIScreens {

void registerAll(ToolStageRegistry &stages, ToolStripRegistry &strips, AppModel &app, AppServices &services);

} // namespace AIScreens
