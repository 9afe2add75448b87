/*
 * Hands the registries the lambdas that build the stages and strips of three AI tools. Each lambda
 * captures the app and the tool's model or the language model gate by reference or pointer, and
 * gives the new widget the parent it is called with. No widget is made during registration itself.
 */
#include "UI/AI/DocumentAIScreens.h"

#include "App/AI/ChatPdfModel.h"
#include "App/AI/FindDuplicatesModel.h"
#include "App/AI/TranslateModel.h"
#include "Model/ToolIds.h"
#include "UI/AI/ChatPdfStage.h"
#include "UI/AI/FindDuplicatesStage.h"
#include "UI/AI/FindDuplicatesStrip.h"
#include "UI/AI/TranslateStage.h"
#include "UI/AI/TranslateStrip.h"
#include "UI/Shell/ToolStageRegistry.h"
#include "UI/Strips/ToolStrip.h"

#include "App/AppModel.h"
#include "App/AppServices.h"
#include "App/Intelligence/LanguageModelGateBackend.h"

namespace DocumentAIScreens {

void registerAll(ToolStageRegistry &stages, ToolStripRegistry &strips, AppModel &app, AppServices &services)
{
    // The chat and translate stages both get this gate and the backend below; find duplicates uses
    // neither.
    const IntelligenceGate &intelligence = services.intelligence();
    // The gate answers for the model once it has looked at it; the stages then check again.
    LanguageModelGateBackend *answers = &services.intelligenceBackend();
    // The chat's model serves only to find the identifier here; its stage is given the app and not
    // the model.
    stages.add(app.toolId(app.toolModel<ChatPdfModel>(ToolIds::aiChatPdf)), [&app, &intelligence, answers](const ToolStageInputs &inputs, QWidget *parent) -> QWidget * {
        return new ChatPdfStage(inputs, app, intelligence, answers, parent);
    });

    // One model pointer goes into both lambdas, so the stage and the strip work on the same state.
    FindDuplicatesModel *dupes = app.toolModel<FindDuplicatesModel>(ToolIds::aiFindDuplicates);
    stages.add(app.toolId(dupes), [&app, dupes](const ToolStageInputs &inputs, QWidget *parent) -> QWidget * {
        return new FindDuplicatesStage(inputs, app, *dupes, parent);
    });
    strips.add(app.toolId(dupes), [&app, dupes](StripContext &context, QWidget *parent) -> QWidget * {
        return new FindDuplicatesStrip(context, app, *dupes, parent);
    });

    // Shared by stage and strip as above, but only the stage receives the gate and its backend.
    TranslateModel *translate = app.toolModel<TranslateModel>(ToolIds::aiTranslate);
    stages.add(app.toolId(translate), [&app, translate, &intelligence, answers](const ToolStageInputs &inputs, QWidget *parent) -> QWidget * {
        return new TranslateStage(inputs, app, *translate, intelligence, answers, parent);
    });
    strips.add(app.toolId(translate), [&app, translate](StripContext &context, QWidget *parent) -> QWidget * {
        return new TranslateStrip(context, app, *translate, parent);
    });
}

} // namespace DocumentAIScreens
