/*
 * Describes the PDF watermark tool to the general job stage instead of drawing anything itself.
 * spec() gathers texts, flags and callbacks, and the constructor passes them to the base class,
 * which holds the behaviour. The callbacks read the application's file list when called, so they
 * see the list as it is then.
 */
#include "UI/PDF/PdfWatermarkStage.h"

#include "UI/Editors/WatermarkStageEditor.h"
#include "UI/PDF/PdfWatermarkEditor.h"
#include "UI/Shell/ToolStageRegistry.h"

#include "App/AppModel.h"
#include "App/ToolModels/PdfWatermarkModel.h"
#include "Model/ToolIds.h"

namespace {

JobStage::Spec spec(AppModel &app, PdfWatermarkModel &watermark, StageServices services)
{
    JobStage::Spec spec;
    spec.emptyPrompt = QStringLiteral("Drop PDFs to watermark");
    spec.formats = QStringLiteral("PDF");
    spec.workingTitle = QStringLiteral("Adding your watermark");
    spec.batches = true;
    spec.editsBatch = true;
    // Picks the first PDF in list order and skips other kinds: for a photo, a.pdf and b.pdf it
    // gives a.pdf. Without a PDF there is no subject.
    spec.subjectOf = [&app]() -> std::optional<FileItem> {
        const QList<FileItem> pdfs = WatermarkStageEditor::filesOf(app.files(), FileKind::pdf);
        return pdfs.isEmpty() ? std::nullopt : std::optional(pdfs.first());
    };
    spec.keepGoing = {ToolIds::pdfPassword, ToolIds::pdfCompress};
    spec.estimate = [](const FileItem &file) -> std::optional<qint64> { return file.byteSize; };
    // The services are captured by value because the parameter is gone once spec() returns; the
    // application and the model are references to longer-lived objects.
    spec.editor = [&app, &watermark, services](QWidget *parent) -> QWidget * {
        return new WatermarkStageEditor(app, watermark, services,
                                        {PdfWatermarkEditor::traits(), FileKind::pdf, QStringLiteral("Applied to all %1 PDFs")}, parent);
    };
    return spec;
}

} // namespace

PdfWatermarkStage::PdfWatermarkStage(const ToolStageInputs &inputs, AppModel &app, PdfWatermarkModel &watermark, QWidget *parent)
    : JobToolStage(inputs, watermark, spec(app, watermark, inputs.services), parent)
{
    setObjectName(QStringLiteral("pdfWatermarkStage"));
}
