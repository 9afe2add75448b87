/*
 * Connects the AI tools' models to the widgets that show them, by storing factory functions in two
 * registries. `registerAll` fetches each model by its tool identifier and passes it to one of two
 * templates, which look the identifier up again from the model and add a stage factory and a strip
 * factory under it. No widget is built here; the factories run later and use the model, the app
 * and the services by pointer or reference, so those must still be alive then.
 */
#include "UI/AI/AIScreens.h"

#include "Model/ToolIds.h"
#include "UI/AI/AIStrips.h"
#include "UI/AI/AITextStrips.h"
#include "UI/AI/BlurFacesStage.h"
#include "UI/AI/MeetingNotesStage.h"
#include "UI/AI/ReceiptsStage.h"
#include "UI/AI/RemoveBgStage.h"
#include "UI/AI/ScanToPdfStage.h"
#include "UI/AI/SmartRenameStage.h"
#include "UI/AI/SummarizeStage.h"
#include "UI/AI/TranscribeStage.h"
#include "UI/AI/UpscaleStage.h"
#include "UI/AI/VideoChaptersStage.h"
#include "UI/Shell/ToolStageRegistry.h"
#include "UI/Strips/ToolStrip.h"

#include "App/AI/BlurFacesModel.h"
#include "App/AI/MeetingNotesModel.h"
#include "App/AI/ReceiptsModel.h"
#include "App/AI/RemoveBgModel.h"
#include "App/AI/ScanToPdfModel.h"
#include "App/AI/SmartRenameModel.h"
#include "App/AI/SummarizeModel.h"
#include "App/AI/TranscribeModel.h"
#include "App/AI/UpscaleModel.h"
#include "App/AI/VideoChaptersModel.h"
#include "App/AppModel.h"

namespace AIScreens {

namespace {

/// Registers `Stage(inputs, model)` and `Strip(context, app, model)` for a batch tool's model.
template <class Stage, class Strip, class Model>
void addJobTool(ToolStageRegistry &stages, ToolStripRegistry &strips, AppModel &app, Model *model)
{
    // The identifier is read back from the app's record of this model, so the stage and the strip
    // are filed under the same key.
    const QString id = app.toolId(model);
    // Q_ASSERT_X is compiled out when Qt's debug checks are off, so this stops only debug builds.
    Q_ASSERT_X(!id.isEmpty(), "AIScreens::registerAll", "an AI model without a record");
    // The pointer is copied into the closure and dereferenced when the stage is built; `parent` is
    // handed on so that Qt's parent and child ownership applies.
    stages.add(id, [model](const ToolStageInputs &inputs, QWidget *parent) -> QWidget * {
        return new Stage(inputs, *model, parent);
    });
    strips.add(id, [&app, model](StripContext &context, QWidget *parent) -> QWidget * {
        return new Strip(context, app, *model, parent);
    });
}

/// Registers `Stage(inputs, services, model)` and `Strip(context, app, model)` for a language tool's model.
template <class Stage, class Strip, class Model>
void addTextTool(ToolStageRegistry &stages, ToolStripRegistry &strips, AppModel &app, AppServices &services,
                 Model *model)
{
    const QString id = app.toolId(model);
    Q_ASSERT_X(!id.isEmpty(), "AIScreens::registerAll", "an AI model without a record");
    // Only the stage factory takes the services; the strip of a language tool is built from the
    // same arguments as that of a batch tool.
    stages.add(id, [&services, model](const ToolStageInputs &inputs, QWidget *parent) -> QWidget * {
        return new Stage(inputs, services, *model, parent);
    });
    strips.add(id, [&app, model](StripContext &context, QWidget *parent) -> QWidget * {
        return new Strip(context, app, *model, parent);
    });
}

} // namespace

// Stage and strip types are named explicitly, while the model type is deduced from the last
// argument. A new tool needs a line here with the template that matches its stage's constructor:
// `addTextTool` if the stage takes the services, `addJobTool` if not.
void registerAll(ToolStageRegistry &stages, ToolStripRegistry &strips, AppModel &app, AppServices &services)
{
    addJobTool<TranscribeStage, TranscribeStrip>(stages, strips, app, app.toolModel<TranscribeModel>(ToolIds::aiTranscribe));
    addJobTool<RemoveBgStage, RemoveBgStrip>(stages, strips, app, app.toolModel<RemoveBgModel>(ToolIds::aiRemoveBg));
    addJobTool<SmartRenameStage, SmartRenameStrip>(stages, strips, app, app.toolModel<SmartRenameModel>(ToolIds::aiSmartRename));
    addJobTool<BlurFacesStage, BlurFacesStrip>(stages, strips, app, app.toolModel<BlurFacesModel>(ToolIds::aiBlurFaces));
    addJobTool<ScanToPdfStage, ScanToPdfStrip>(stages, strips, app, app.toolModel<ScanToPdfModel>(ToolIds::aiScanToPdf));
    addJobTool<UpscaleStage, UpscaleStrip>(stages, strips, app, app.toolModel<UpscaleModel>(ToolIds::aiUpscale));
    addTextTool<SummarizeStage, SummarizeStrip>(stages, strips, app, services, app.toolModel<SummarizeModel>(ToolIds::aiSummarize));
    addTextTool<MeetingNotesStage, MeetingNotesStrip>(stages, strips, app, services, app.toolModel<MeetingNotesModel>(ToolIds::aiMeetingNotes));
    addTextTool<VideoChaptersStage, VideoChaptersStrip>(stages, strips, app, services, app.toolModel<VideoChaptersModel>(ToolIds::aiVideoChapters));
    addTextTool<ReceiptsStage, ReceiptsStrip>(stages, strips, app, services, app.toolModel<ReceiptsModel>(ToolIds::aiReceiptsToSheet));
}

} // namespace AIScreens
