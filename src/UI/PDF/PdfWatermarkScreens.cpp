/*
 * Joins the PDF watermark tool to the window's registries. The model is fetched once and its
 * identifier keys both factories, so the stage and the strip built for that tool work on the same
 * model.
 */
#include "UI/PDF/PdfWatermarkScreens.h"

#include "Model/ToolIds.h"
#include "UI/PDF/PdfWatermarkStage.h"
#include "UI/PDF/PdfWatermarkStrip.h"
#include "UI/Shell/ToolStageRegistry.h"
#include "UI/Strips/ToolStrip.h"

#include "App/AppModel.h"
#include "App/ToolModels/PdfWatermarkModel.h"

namespace PdfWatermarkScreens {

void registerAll(ToolStageRegistry &stages, ToolStripRegistry &strips, AppModel &app, AppServices &)
{
    PdfWatermarkModel *watermark = app.toolModel<PdfWatermarkModel>(ToolIds::pdfWatermark);
    const QString id = app.toolId(watermark);
    // Runs after this function has returned: the application is captured by reference and the
    // model by pointer, so both must outlive the factories.
    stages.add(id, [&app, watermark](const ToolStageInputs &inputs, QWidget *parent) -> QWidget * {
        return new PdfWatermarkStage(inputs, app, *watermark, parent);
    });
    strips.add(id, [&app, watermark](StripContext &context, QWidget *parent) -> QWidget * {
        return new PdfWatermarkStrip(context, app, *watermark, parent);
    });
    watermark->setLogoChooser([&app](std::function<void(const QUrl &)> chosen) {
        app.chooseOneFile(FileKind::image, QStringLiteral("Choose a logo"), std::move(chosen));
    });
}

} // namespace PdfWatermarkScreens
