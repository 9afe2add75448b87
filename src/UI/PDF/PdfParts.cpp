/*
 * Builds the spec shared by PDF job stages from the caller's texts and follow-up tools, taking
 * over the list by move rather than copying it.
 */
#include "UI/PDF/PdfParts.h"

namespace PdfParts {

JobStage::Spec jobStageSpec(const QString &prompt, const QString &workingTitle, QStringList keepGoing)
{
    JobStage::Spec spec;
    spec.emptyPrompt = prompt;
    spec.formats = QStringLiteral("PDF");
    spec.workingTitle = workingTitle;
    spec.batches = true;
    spec.keepGoing = std::move(keepGoing);
    spec.estimate = [](const FileItem &file) -> std::optional<qint64> { return file.byteSize; };
    return spec;
}

} // namespace PdfParts
