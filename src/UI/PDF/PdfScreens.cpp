/*
 * Ties each PDF tool's model to the stage and the strip that show it. registerAll() looks up the
 * models and add() stores two factories per tool under the model's id, so no widget is created
 * during registration. The factories run later, when a registry is asked for a screen, and they
 * refer to the models and the app model without owning them.
 */
#include "UI/PDF/PdfScreens.h"

#include "App/ToolModels/ImagesPdfModel.h"
#include "App/ToolModels/PageNumbersModel.h"
#include "App/ToolModels/PdfCompressModel.h"
#include "App/ToolModels/PdfOCRModel.h"
#include "App/ToolModels/PdfPagesModel.h"
#include "App/ToolModels/PdfPasswordModel.h"
#include "Model/ToolIds.h"
#include "UI/PDF/CompressPdfStage.h"
#include "UI/PDF/ImagesPdfStage.h"
#include "UI/PDF/ImagesPdfStrip.h"
#include "UI/PDF/OcrPdfStage.h"
#include "UI/PDF/PageNumbersStage.h"
#include "UI/PDF/PageNumbersStrip.h"
#include "UI/PDF/PasswordPdfStage.h"
#include "UI/PDF/PdfCompressStrip.h"
#include "UI/PDF/PdfOcrStrip.h"
#include "UI/PDF/PdfPagesStage.h"
#include "UI/PDF/PdfPagesStrip.h"
#include "UI/PDF/PdfPasswordStrip.h"
#include "UI/Shell/ToolStageRegistry.h"
#include "UI/Strips/ToolStrip.h"

#include "App/AppModel.h"

namespace PdfScreens {

namespace {

/// Registers `Stage(inputs, stageArgs..., model, parent)` and `Strip(context, app, model, parent)` for
/// `model`'s tool.
template <class Stage, class Strip, class Model, class... StageArgs>
void add(ToolStageRegistry &stages, ToolStripRegistry &strips, AppModel &app, Model *model, StageArgs &...stageArgs)
{
    // The id is looked up from the model, so the stage and the strip are sure to share one key.
    // The assertion below is checked in debug builds only.
    const QString id = app.toolId(model);
    Q_ASSERT_X(!id.isEmpty(), "PdfScreens::registerAll", "a PDF model without a record");
    // Captures the model pointer by value and the extra stage arguments by reference. Those
    // arguments must therefore be long-lived objects; a temporary or a local of the caller would
    // dangle by the time the stage is built.
    stages.add(id, [model, &stageArgs...](const ToolStageInputs &inputs, QWidget *parent) -> QWidget * {
        return new Stage(inputs, stageArgs..., *model, parent);
    });
    strips.add(id, [&app, model](StripContext &context, QWidget *parent) -> QWidget * {
        return new Strip(context, app, *model, parent);
    });
}

} // namespace

// Stage and strip types are spelled out, while the model type is deduced from the lookup. A
// trailing app is passed on to the stage's constructor, between its inputs and its model.
void registerAll(ToolStageRegistry &stages, ToolStripRegistry &strips, AppModel &app, AppServices &)
{
    add<PdfPagesStage, PdfPagesStrip>(stages, strips, app, app.toolModel<PdfPagesModel>(ToolIds::pdfPages), app);
    add<CompressPdfStage, PdfCompressStrip>(stages, strips, app, app.toolModel<PdfCompressModel>(ToolIds::pdfCompress), app);
    add<ImagesPdfStage, ImagesPdfStrip>(stages, strips, app, app.toolModel<ImagesPdfModel>(ToolIds::pdfImagesToPdf), app);
    add<OcrPdfStage, PdfOcrStrip>(stages, strips, app, app.toolModel<PdfOCRModel>(ToolIds::pdfOcr), app);
    // This stage and the password stage take no app model, so the extra argument is left out;
    // their strips still receive it.
    add<PageNumbersStage, PageNumbersStrip>(stages, strips, app, app.toolModel<PageNumbersModel>(ToolIds::pdfPageNumbers));
    add<PasswordPdfStage, PdfPasswordStrip>(stages, strips, app, app.toolModel<PdfPasswordModel>(ToolIds::pdfPassword));
}

} // namespace PdfScreens
