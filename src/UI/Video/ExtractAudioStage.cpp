/*
 * Sets up the general job stage for audio extraction: its texts, the tools offered next and a size
 * estimate per file. The estimate goes through a temporary job that is asked for its expected size
 * and then discarded, so the panel and the real run share one calculation.
 */
#include "UI/Video/ExtractAudioStage.h"

#include "App/ToolModels/ExtractAudioModel.h"
#include "Model/ToolIds.h"
#include "Platform/Core/HelperPrograms.h"
#include "Tools/Video/ExtractAudio/ExtractAudioJob.h"

#include <QUuid>

namespace {

JobStage::Spec spec(const ExtractAudioModel &extract)
{
    JobStage::Spec spec;
    spec.emptyPrompt = QStringLiteral("Drop videos to pull the audio out");
    spec.formats = QStringLiteral("MP4 · MOV · M4V");
    spec.workingTitle = QStringLiteral("Extracting the audio");
    spec.batches = true;
    spec.keepGoing = {ToolIds::audioTrim, ToolIds::audioConvert, ToolIds::aiTranscribe};
    // The options are read at each call, so an estimate reflects the current settings. The model
    // is held by reference and must outlive the spec.
    spec.estimate = [&extract](const FileItem &file) { return ExtractAudioStage::estimate(file, extract.options()); };
    return spec;
}

} // namespace

std::optional<qint64> ExtractAudioStage::estimate(const FileItem &file, const ExtractAudioOptions &options)
{
    if (!file.durationSeconds)
        return std::nullopt;
    // The estimate needs no helper program: an empty search list costs nothing to make.
    return ExtractAudioJob(file, options, HelperPrograms(QStringList{}), QUuid()).estimatedOutputBytes();
}

ExtractAudioStage::ExtractAudioStage(const ToolStageInputs &inputs, ExtractAudioModel &extract, QWidget *parent)
    : JobToolStage(inputs, extract, spec(extract), parent)
{
    setObjectName(QStringLiteral("extractAudioStage"));
}
