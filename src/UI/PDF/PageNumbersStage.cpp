#include "UI/PDF/PageNumbersStage.h"

#include "UI/PDF/PdfParts.h"

#include "App/ToolModels/PageNumbersModel.h"

PageNumbersStage::PageNumbersStage(const ToolStageInputs &inputs, PageNumbersModel &pageNumbers, QWidget *parent)
    : JobToolStage(inputs, pageNumbers,
                   PdfParts::jobStageSpec(QStringLiteral("Drop PDFs to number"), QStringLiteral("Adding page numbers"),
                                          {QStringLiteral("pdf.watermark"), QStringLiteral("pdf.compress")}),
                   parent)
{
    setObjectName(QStringLiteral("pageNumbersStage"));
}
