/*
 * Supplies the PDF watermark strip with its parts and leaves their arrangement to the shared job
 * strip. The chips, the result figure, the start action and the main button share one model, so a
 * layer changed through the chips shows in the figure and in the button's readiness the next time
 * those callbacks run.
 */
#include "UI/PDF/PdfWatermarkStrip.h"

#include "UI/Components/WatermarkChips.h"
#include "UI/Editors/WatermarkStageEditor.h"
#include "UI/Images/ImageTexts.h"
#include "UI/Strips/StripGroup.h"
#include "UI/Video/VideoParts.h"

#include "App/AppModel.h"
#include "App/ToolModels/PdfWatermarkModel.h"

namespace {

JobStrip::Spec spec(AppModel &app, PdfWatermarkModel &watermark)
{
    JobStrip::Spec spec;
    // The list is read at the moment of the start, not when the strip is built.
    spec.start = [&app, &watermark] { watermark.start(app.files()); };
    spec.leading = [&watermark](QWidget *parent) -> QWidget * {
        return new StripGroup(QStringLiteral("Add"), [&](QWidget *groupParent) {
            return WatermarkChips::make(watermark, QStringLiteral("pdfWatermarkStrip"), groupParent);
        }, parent);
    };
    spec.result = VideoParts::figure(app, watermark, [&watermark] {
        return ImageTexts::watermarkFigure(watermark.spec(), QStringLiteral("On every page"));
    });
    return spec;
}

} // namespace

// Filters before wording the title: a photo with one PDF still reads as a single PDF, without a
// count.
QString PdfWatermarkStrip::title(const QList<FileItem> &files)
{
    return VideoTexts::plural(WatermarkStageEditor::filesOf(files, FileKind::pdf), QStringLiteral("Add watermark"), FileKind::pdf);
}

PdfWatermarkStrip::PdfWatermarkStrip(StripContext &context, AppModel &app, PdfWatermarkModel &watermark, QWidget *parent)
    : ToolJobStrip(context, app, watermark, spec(app, watermark),
                   [&app, &watermark] {
                       // The list is checked first, then the watermark; if either has nothing to
                       // offer, the main action is not ready.
                       const bool ready = !app.files().isEmpty() && watermark.spec().hasAnything();
                       return Main{title(app.files()), ready, std::nullopt};
                   },
                   parent)
{
    setObjectName(QStringLiteral("pdfWatermarkStrip"));
}
