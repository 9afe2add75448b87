#include "UI/PDF/CompressPdfStage.h"

#include "UI/PDF/PdfParts.h"
#include "UI/Video/VideoParts.h"

#include "App/AppModel.h"
#include "App/ToolModels/PdfCompressModel.h"
#include "Model/ToolIds.h"

namespace {

JobStage::Spec spec(PdfCompressModel &compress)
{
    JobStage::Spec spec = PdfParts::jobStageSpec(QStringLiteral("Drop PDFs to compress"), QStringLiteral("Compressing"),
                                                 {ToolIds::pdfPassword, ToolIds::pdfPages});
    spec.estimate = [&compress](const FileItem &file) -> std::optional<qint64> { return compress.perFileEstimate(file); };
    spec.showsSaving = true;
    return spec;
}

} // namespace

CompressPdfStage::CompressPdfStage(const ToolStageInputs &inputs, AppModel &app, PdfCompressModel &compress, QWidget *parent)
    : JobToolStage(inputs, compress, spec(compress), parent)
{
    setObjectName(QStringLiteral("compressPdfStage"));
    // The model reads the PDFs on its pool, and only when their list differs from the one it read last.
    VideoParts::follow(this, app, compress, [&app, &compress] { compress.analyze(app.files()); });
}
