#pragma once

class AppModel;
class AppServices;
class ToolStageRegistry;
class ToolStripRegistry;

/// The PDF family's screens: registers the stage and the control strip of the page editor, compress, images
/// and PDF, make searchable, page numbers and password tools under the identifiers of their records (found
/// through their view models). Call once, before the stage container and the strip are built; the model and
/// the services must outlive the registries' use. GUI thread.
namespace PdfScreens {

void registerAll(ToolStageRegistry &stages, ToolStripRegistry &strips, AppModel &app, AppServices &services);

} // namespace PdfScreens
