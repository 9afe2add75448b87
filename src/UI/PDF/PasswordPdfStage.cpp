/*
 * Sets up the job stage for the password tool, with a working title that is looked up from the
 * model's mode instead of being fixed when the stage is built.
 */
#include "UI/PDF/PasswordPdfStage.h"

#include "UI/PDF/PdfParts.h"

#include "App/ToolModels/PdfPasswordModel.h"
#include "Model/ToolIds.h"

namespace {

JobStage::Spec spec(PdfPasswordModel &password)
{
    JobStage::Spec spec = PdfParts::jobStageSpec(QStringLiteral("Drop PDFs to protect or unlock"), QStringLiteral("Locking"),
                                                 {ToolIds::pdfCompress, ToolIds::pdfPages});
    // Read whenever the title is asked for; remove gives "Unlocking" and every other mode gives
    // "Locking".
    spec.workingTitleOf = [&password] {
        return password.options().mode == PdfPasswordMode::remove ? QStringLiteral("Unlocking") : QStringLiteral("Locking");
    };
    return spec;
}

} // namespace

PasswordPdfStage::PasswordPdfStage(const ToolStageInputs &inputs, PdfPasswordModel &password, QWidget *parent)
    : JobToolStage(inputs, password, spec(password), parent)
{
    setObjectName(QStringLiteral("passwordPdfStage"));
}
