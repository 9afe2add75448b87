#include "UI/PDF/OcrPdfStage.h"

#include "UI/PDF/PdfParts.h"
#include "UI/Video/VideoParts.h"

#include "App/AppModel.h"
#include "App/ToolModels/PdfOCRModel.h"
#include "Model/ToolIds.h"

OcrPdfStage::OcrPdfStage(const ToolStageInputs &inputs, AppModel &app, PdfOCRModel &ocr, QWidget *parent)
    : JobToolStage(inputs, ocr,
                   PdfParts::jobStageSpec(QStringLiteral("Drop scanned PDFs to make searchable"),
                                          QStringLiteral("Reading the pages"),
                                          {ToolIds::aiChatPdf, ToolIds::pdfCompress}),
                   parent)
{
    setObjectName(QStringLiteral("ocrPdfStage"));
    // The model reads the PDFs on its pool, and only when their list differs from the one it read last.
    VideoParts::follow(this, app, ocr, [&app, &ocr] { ocr.analyze(app.files()); });
}
