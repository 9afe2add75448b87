/*
 * Sets up the general job stage for frame extraction: its texts, the tools offered next and a size
 * estimate per file. Each estimate comes from a temporary job built from the file and the options,
 * which is never started here.
 */
#include "UI/Video/ExtractFramesStage.h"

#include "App/ToolModels/ExtractFramesModel.h"
#include "Model/ToolIds.h"
#include "Tools/Video/ExtractFrames/ExtractFramesJob.h"

namespace {

JobStage::Spec spec(const ExtractFramesModel &frames)
{
    JobStage::Spec spec;
    spec.emptyPrompt = QStringLiteral("Drop videos to pull out still frames");
    spec.formats = QStringLiteral("MP4 · MOV · M4V");
    spec.workingTitle = QStringLiteral("Pulling out frames");
    spec.batches = true;
    spec.keepGoing = {ToolIds::imageConvert, ToolIds::imageResize, ToolIds::pdfImagesToPdf};
    // Reads the options at call time through a reference, so the model must outlive the spec.
    spec.estimate = [&frames](const FileItem &file) { return ExtractFramesStage::estimate(file, frames.options()); };
    return spec;
}

} // namespace

std::optional<qint64> ExtractFramesStage::estimate(const FileItem &file, const ExtractFramesOptions &options)
{
    // A file of unknown length gets no estimate, and no job is built.
    if (!file.durationSeconds)
        return std::nullopt;
    return ExtractFramesJob(file, options, QUuid()).estimatedOutputBytes();
}

ExtractFramesStage::ExtractFramesStage(const ToolStageInputs &inputs, ExtractFramesModel &frames, QWidget *parent)
    : JobToolStage(inputs, frames, spec(frames), parent)
{
    setObjectName(QStringLiteral("extractFramesStage"));
}
