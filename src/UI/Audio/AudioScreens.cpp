/*
 * Connects the three audio tools to the window by registering, for each, one factory for its stage
 * and one for its strip. Nothing is built here: the registries keep the factories, which create a
 * screen under the parent they are handed. A tool's stage and strip share one model, and that is
 * how a choice on the strip reaches the stage.
 */
#include "UI/Audio/AudioScreens.h"

#include "Model/ToolIds.h"
#include "UI/Audio/AudioConvertStage.h"
#include "UI/Audio/AudioConvertStrip.h"
#include "UI/Audio/AudioTrimStage.h"
#include "UI/Audio/AudioTrimStrip.h"
#include "UI/Audio/ReplaceAudioStage.h"
#include "UI/Audio/ReplaceAudioStrip.h"
#include "UI/Shell/ToolStageRegistry.h"
#include "UI/Strips/ToolStrip.h"

#include "App/AppModel.h"
#include "App/ToolModels/AudioConvertModel.h"
#include "App/ToolModels/AudioTrimModel.h"
#include "App/ToolModels/ReplaceAudioModel.h"

namespace AudioScreens {

void registerAll(ToolStageRegistry &stages, ToolStripRegistry &strips, AppModel &app, AppServices &services)
{
    // The lambdas copy this pointer and dereference it when a screen is built. Both registrations
    // use the id the app gives for this model, so stage and strip are filed under the same key.
    AudioConvertModel *convert = app.toolModel<AudioConvertModel>(ToolIds::audioConvert);
    stages.add(app.toolId(convert), [convert](const ToolStageInputs &inputs, QWidget *parent) -> QWidget * {
        return new AudioConvertStage(inputs, *convert, parent);
    });
    strips.add(app.toolId(convert), [&app, convert](StripContext &context, QWidget *parent) -> QWidget * {
        return new AudioConvertStrip(context, app, *convert, parent);
    });

    AudioTrimModel *trim = app.toolModel<AudioTrimModel>(ToolIds::audioTrim);
    // The app and services are captured by reference, so they must live as long as the registry
    // can still call this factory.
    stages.add(app.toolId(trim), [&app, &services, trim](const ToolStageInputs &inputs, QWidget *parent) -> QWidget * {
        return new AudioTrimStage(inputs, app, services, *trim, parent);
    });
    strips.add(app.toolId(trim), [&app, trim](StripContext &context, QWidget *parent) -> QWidget * {
        return new AudioTrimStrip(context, app, *trim, parent);
    });

    ReplaceAudioModel *replace = app.toolModel<ReplaceAudioModel>(ToolIds::videoReplaceAudio);
    stages.add(app.toolId(replace), [&app, &services, replace](const ToolStageInputs &inputs, QWidget *parent) -> QWidget * {
        return new ReplaceAudioStage(inputs, app, services, *replace, parent);
    });
    strips.add(app.toolId(replace), [&app, replace](StripContext &context, QWidget *parent) -> QWidget * {
        return new ReplaceAudioStrip(context, app, *replace, parent);
    });
}

} // namespace AudioScreens
