/*
 * Sets up the shared job stage for page numbering by giving it the drop prompt, the working title
 * and the two tool ids, with the model passed as its runner.
 */
#include "UI/PDF/PageNumbersStage.h"

#include "UI/PDF/PdfParts.h"

#include "App/ToolModels/PageNumbersModel.h"
#include "Model/ToolIds.h"

PageNumbersStage::PageNumbersStage(const ToolStageInputs &inputs, PageNumbersModel &pageNumbers, QWidget *parent)
    : JobToolStage(inputs, pageNumbers,
                   PdfParts::jobStageSpec(QStringLiteral("Drop PDFs to number"), QStringLiteral("Adding page numbers"),
                                          {ToolIds::pdfWatermark, ToolIds::pdfCompress}),
                   parent)
{
    setObjectName(QStringLiteral("pageNumbersStage"));
}
