#pragma once

class AppModel;
class AppServices;
class ToolStageRegistry;
class ToolStripRegistry;

/// The screens of the AI tools that work on whole documents and photo sets: the chat with a PDF (a stage
/// and no strip), find duplicates and translate (each a stage and a strip), registered under their records'
/// identifiers. Call once, before the stage container and the strip are built; the model and the services
/// must outlive the registries' use. GUI thread.
namespace DocumentAIScreens {

void registerAll(ToolStageRegistry &stages, ToolStripRegistry &strips, AppModel &app, AppServices &services);

} // namespace DocumentAIScreens
