/*
 * Configures the job stage for the speed tool. The closures in the spec hold the model by
 * reference and read its options on each call, so titles and estimates follow the current speed;
 * the model must outlive the stage.
 */
#include "UI/Video/SpeedStage.h"

#include "UI/Video/VideoTexts.h"

#include "App/ToolModels/SpeedModel.h"
#include "Model/ToolIds.h"
#include "Tools/Video/Speed/SpeedVideoJob.h"

namespace {

JobStage::Spec spec(const SpeedModel &speed)
{
    JobStage::Spec spec;
    spec.emptyPrompt = QStringLiteral("Drop videos to speed up or slow down");
    spec.formats = QStringLiteral("MP4 · MOV · M4V");
    spec.workingTitle = VideoTexts::speedWorkingTitle(speed.options());
    spec.workingTitleOf = [&speed] { return VideoTexts::speedWorkingTitle(speed.options()); };
    spec.batches = true;
    spec.keepGoing = {ToolIds::videoCompress, ToolIds::videoGif, ToolIds::videoTrim};
    spec.estimate = [&speed](const FileItem &file) { return SpeedStage::estimate(file, speed.options()); };
    return spec;
}

} // namespace

std::optional<qint64> SpeedStage::estimate(const FileItem &file, const SpeedOptions &options)
{
    // Answers before a job is built. With a length, the job is made under a null id just to
    // compute its estimate.
    if (!file.durationSeconds)
        return std::nullopt;
    return SpeedVideoJob(file, options, QUuid()).estimatedOutputBytes();
}

SpeedStage::SpeedStage(const ToolStageInputs &inputs, SpeedModel &speed, QWidget *parent)
    : JobToolStage(inputs, speed, spec(speed), parent)
{
    setObjectName(QStringLiteral("speedStage"));
}
