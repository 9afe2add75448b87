#include "UI/Video/TrimStage.h"

#include "App/ToolModels/TrimModel.h"
#include "Model/ToolIds.h"

namespace {

RangeTrimStage::Config config(TrimModel &trim)
{
    RangeTrimStage::Config config;
    config.name = QStringLiteral("trimStage");
    config.emptyPrompt = QStringLiteral("Drop a video to trim");
    config.formats = QStringLiteral("MP4 · MOV · M4V");
    config.keepGoing = {ToolIds::videoCompress, ToolIds::videoGif, ToolIds::videoSubtitles};
    config.kind = FileKind::video;
    config.fileOf = [](const QList<FileItem> &files) {
        return files.isEmpty() ? std::nullopt : std::optional(files.first());
    };
    config.note = &TrimStage::oneClipNote;
    config.readingChip = true;
    // Every change of the ranges or the mode, from the scrubber, the strip or the panel, predicts anew; a change
    // of the active range alone is not an options change.
    config.optionsChanged = [&trim](const FileItem &clip) { trim.updateMode(clip); };
    return config;
}

} // namespace

QString TrimStage::oneClipNote(const FileItem &file)
{
    return QStringLiteral("Trim works on one clip at a time, using ") + file.displayName() + QLatin1Char('.');
}

TrimStage::TrimStage(const ToolStageInputs &inputs, AppModel &app, AppServices &services, TrimModel &trim, QWidget *parent)
    : RangeTrimStage(inputs, app, services, trim, config(trim), parent)
{
}
