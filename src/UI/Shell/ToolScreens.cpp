/*
 * Hands both registries to each tool family in turn so that it can add its screens. The stage
 * registry keeps the last factory added for an identifier, so if two families registered the same
 * tool, the later call here would win. Only the subtitles family receives the undo stack.
 */
#include "UI/Shell/ToolScreens.h"

#include "UI/AI/AIScreens.h"
#include "UI/AI/DocumentAIScreens.h"
#include "UI/Audio/AudioScreens.h"
#include "UI/Images/ImageScreens.h"
#include "UI/PDF/PdfScreens.h"
#include "UI/PDF/PdfWatermarkScreens.h"
#include "UI/Subtitles/SubtitlesScreens.h"
#include "UI/Video/VideoScreens.h"

void ToolScreens::registerAll(ToolStageRegistry &stages, ToolStripRegistry &strips, AppModel &app,
                              AppServices &services, QUndoStack &undo)
{
    VideoScreens::registerAll(stages, strips, app, services);
    AudioScreens::registerAll(stages, strips, app, services);
    SubtitlesScreens::registerAll(stages, strips, app, services, undo);
    ImageScreens::registerAll(stages, strips, app, services);
    PdfWatermarkScreens::registerAll(stages, strips, app, services);
    PdfScreens::registerAll(stages, strips, app, services);
    AIScreens::registerAll(stages, strips, app, services);
    DocumentAIScreens::registerAll(stages, strips, app, services);
}
