/*
 * Supplies the subtitle export's run report with its result card. The base class gets the runner
 * and services directly, while the card comes from a callback that reads the model each time it is
 * called, so it reports the captions and results as they stand then.
 */
#include "UI/Subtitles/SubtitlesReport.h"

#include "UI/Subtitles/SubtitleResult.h"

#include "App/AppModel.h"
#include "App/ToolModels/SubtitlesModel.h"
#include "Engine/JobRunner.h"

namespace {

RunReport::Spec reportSpec(AppModel &app, SubtitlesModel &subtitles, StageServices services)
{
    RunReport::Spec spec;
    spec.name = QStringLiteral("subtitlesReport");
    spec.result = [&app, &subtitles, services](QWidget *parent) -> QWidget * {
        SubtitleResult::Spec card;
        // The last export's output comes first, because the option can be switched to another one
        // afterwards; without an export the current option fills in.
        card.output = subtitles.lastExportedOutput().value_or(subtitles.options().output);
        card.captionCount = int(subtitles.captions().size());
        card.languageLabel = subtitles.languageLabel();
        card.results = subtitles.runner()->results();
        card.onStartOver = [&app] { app.clearFiles(); };
        return new SubtitleResult(services.desktop, card, parent);
    };
    return spec;
}

} // namespace

SubtitlesReport::SubtitlesReport(const Tool &tool, AppModel &app, SubtitlesModel &subtitles, StageServices services,
                                 QWidget *parent)
    : RunReport(tool, *subtitles.runner(), services.desktop, services.thumbnails,
                reportSpec(app, subtitles, services), parent)
{
}
