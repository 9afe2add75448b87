/*
 * Configures the job stage for the convert tool and supplies its working title and size estimates.
 * Both are static functions of the options, so the strip can use the same estimate as the stage.
 * The spec's closures read the model at each call and so follow the current choice.
 */
#include "UI/Video/VideoConvertStage.h"

#include "App/ToolModels/ConvertVideoModel.h"
#include "Model/ToolIds.h"
#include "Tools/Video/Convert/ConvertVideoJob.h"

namespace {

JobStage::Spec spec(const ConvertVideoModel &convert)
{
    JobStage::Spec spec;
    spec.emptyPrompt = QStringLiteral("Drop videos to convert");
    spec.formats = QStringLiteral("MP4 · MOV · M4V");
    spec.workingTitle = VideoConvertStage::workingTitle(convert.options());
    spec.workingTitleOf = [&convert] { return VideoConvertStage::workingTitle(convert.options()); };
    spec.batches = true;
    spec.keepGoing = {ToolIds::videoCompress, ToolIds::videoTrim, ToolIds::videoGif};
    spec.estimate = [&convert](const FileItem &file) { return VideoConvertStage::estimate(file, convert.options()); };
    return spec;
}

} // namespace

std::optional<qint64> VideoConvertStage::estimate(const FileItem &file, const ConvertVideoOptions &options)
{
    // A re-encode is planned from the length: before the probe has it, "0 bytes" would be a wrong promise.
    if (!file.durationSeconds && ConvertCodecs::usesBitrate(options.codec))
        return std::nullopt;
    // Codecs that do not use a bitrate get here even without a known length. The job has a null id
    // and serves only to compute the estimate.
    return ConvertVideoJob(file, options, QUuid()).displayEstimate();
}

QString VideoConvertStage::workingTitle(const ConvertVideoOptions &options)
{
    // Uses the effective container, as the options panel does, so the title agrees with the choice
    // shown there.
    return QStringLiteral("Converting to ") + ConvertContainers::title(options.effectiveContainer());
}

VideoConvertStage::VideoConvertStage(const ToolStageInputs &inputs, ConvertVideoModel &convert, QWidget *parent)
    : JobToolStage(inputs, convert, spec(convert), parent)
{
    setObjectName(QStringLiteral("videoConvertStage"));
}
