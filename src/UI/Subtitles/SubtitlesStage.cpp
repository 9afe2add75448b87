#include "UI/Subtitles/SubtitlesStage.h"

#include "UI/Shell/ToolStageRegistry.h"
#include "UI/Subtitles/SubtitleResult.h"
#include "UI/Subtitles/SubtitlesEditor.h"

#include "App/AppModel.h"
#include "App/ToolModels/SubtitlesModel.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace {

JobStage::Spec spec(AppModel &app, QUndoStack &undo, SubtitlesModel &subs, StageServices services)
{
    JobStage::Spec spec;
    spec.emptyPrompt = QStringLiteral("Drop a video to add subtitles");
    spec.formats = QStringLiteral("MP4 · MOV · M4V");
    spec.workingTitle = QStringLiteral("Adding subtitles");
    spec.workingTitleOf = [&subs] {
        return subs.options().output == SubtitleOutput::burnIn ? QStringLiteral("Burning captions into the video")
                                                               : QStringLiteral("Saving captions");
    };
    spec.batches = false;
    spec.editor = [&app, &undo, &subs, services](QWidget *parent) {
        return new SubtitlesEditor(app, subs, undo, services, parent);
    };
    spec.result = [&app, &subs, services](const FileResult &, const FileItem &, const QList<Tool> &, QWidget *parent) {
        auto *page = new QWidget(parent);
        auto *column = new QVBoxLayout(page);
        column->setContentsMargins(32, 32, 32, 32);
        SubtitleResult::Spec card;
        card.output = subs.lastExportedOutput().value_or(subs.options().output);
        card.captionCount = int(subs.captions().size());
        card.languageLabel = subs.languageLabel();
        card.results = subs.runner()->results();
        card.onStartOver = [&app] { app.clearFiles(); };
        auto *result = new SubtitleResult(services.desktop, card, page);
        result->setMaximumWidth(720);
        column->addWidget(result, 0, Qt::AlignLeft | Qt::AlignTop);
        column->addStretch(1);
        return page;
    };
    return spec;
}

} // namespace

SubtitlesStage::SubtitlesStage(const ToolStageInputs &inputs, AppModel &app, QUndoStack &undo, SubtitlesModel &subtitles,
                               QWidget *parent)
    : JobToolStage(inputs, subtitles, spec(app, undo, subtitles, inputs.services), parent)
{
    setObjectName(QStringLiteral("subtitlesStage"));
}
