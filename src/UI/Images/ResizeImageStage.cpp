/*
 * Sets up the job stage for resizing and supplies its size forecast. spec() gives the stage its
 * texts, follow-up tools and an estimate callback; that callback passes a file and the model's
 * current options to the static estimate(), which asks a ResizeImageJob for the number without
 * running the job.
 */
#include "UI/Images/ResizeImageStage.h"

#include "App/ToolModels/ImageResizeModel.h"
#include "Model/ToolIds.h"
#include "Tools/Images/Resize/ResizeImageJob.h"

namespace {

JobStage::Spec spec(const ImageResizeModel &resize)
{
    JobStage::Spec spec;
    spec.emptyPrompt = QStringLiteral("Drop images to resize");
    spec.formats = QStringLiteral("HEIC · JPEG · PNG · TIFF · WebP");
    spec.workingTitle = QStringLiteral("Resizing");
    spec.batches = true;
    spec.keepGoing = {ToolIds::imageCompress, ToolIds::imageConvert, ToolIds::imageWatermark};
    // Holds the model by reference and reads the options on each call, so the model must outlive
    // this callback.
    spec.estimate = [&resize](const FileItem &file) { return ResizeImageStage::estimate(file, resize.options()); };
    return spec;
}

} // namespace

std::optional<qint64> ResizeImageStage::estimate(const FileItem &file, const ImageResizeOptions &options)
{
    if (!file.pixelSize)
        return std::nullopt;
    // The estimate runs no helper program, so the job needs no place to look for one.
    return ResizeImageJob(file, options, HelperPrograms(QStringList())).estimatedOutputBytes();
}

ResizeImageStage::ResizeImageStage(const ToolStageInputs &inputs, ImageResizeModel &resize, QWidget *parent)
    : JobToolStage(inputs, resize, spec(resize), parent)
{
    setObjectName(QStringLiteral("resizeImageStage"));
}
