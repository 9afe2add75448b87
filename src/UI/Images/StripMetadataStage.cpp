/*
 * Describes the metadata removal job to the shared job stage: its prompt, formats, follow-up
 * tools, working title and size estimate.
 */
#include "UI/Images/StripMetadataStage.h"

#include "UI/Images/ImageTexts.h"

#include "App/ToolModels/StripMetadataModel.h"
#include "Model/ToolIds.h"

namespace {

JobStage::Spec spec(const StripMetadataModel &strip)
{
    JobStage::Spec spec;
    spec.emptyPrompt = QStringLiteral("Drop photos to clean");
    spec.formats = QStringLiteral("HEIC · JPEG · PNG · TIFF");
    // A function rather than fixed text, so each call words the title for the scope set at that
    // moment.
    spec.workingTitleOf = [&strip] { return ImageTexts::metadataWorkingTitle(strip.options().scope); };
    spec.batches = true;
    spec.keepGoing = {ToolIds::imageCompress, ToolIds::imageConvert};
    // The input's own size stands as the estimate; nothing is taken off for the metadata that
    // goes.
    spec.estimate = [](const FileItem &file) -> std::optional<qint64> { return file.byteSize; };
    return spec;
}

} // namespace

StripMetadataStage::StripMetadataStage(const ToolStageInputs &inputs, StripMetadataModel &strip, QWidget *parent)
    : JobToolStage(inputs, strip, spec(strip), parent)
{
    setObjectName(QStringLiteral("stripMetadataStage"));
}
