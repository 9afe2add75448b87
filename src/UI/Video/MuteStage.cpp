/*
 * Configures the shared job stage for muting: the fixed texts, the follow-up tools and a size
 * estimate all go in through one spec, built before the base class is constructed.
 */
#include "UI/Video/MuteStage.h"

#include "App/ToolModels/MuteModel.h"
#include "Model/ToolIds.h"

namespace {

JobStage::Spec spec()
{
    JobStage::Spec spec;
    spec.emptyPrompt = QStringLiteral("Drop videos to mute");
    spec.formats = QStringLiteral("MP4 · MOV · M4V");
    spec.workingTitle = QStringLiteral("Removing the sound");
    spec.batches = true;
    spec.keepGoing = {ToolIds::videoReplaceAudio, ToolIds::videoCompress, ToolIds::videoGif};
    // A 40 MB clip is estimated at 40 MB.
    spec.estimate = [](const FileItem &file) -> std::optional<qint64> { return file.byteSize; };
    return spec;
}

} // namespace

MuteStage::MuteStage(const ToolStageInputs &inputs, MuteModel &mute, QWidget *parent)
    : JobToolStage(inputs, mute, spec(), parent)
{
    setObjectName(QStringLiteral("muteStage"));
}
