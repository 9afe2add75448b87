/*
 * Gives the run report the card it ends on: `resultSpec` totals the runner's items and results,
 * and the constructor hands `RunReport` a factory that builds the card from them.
 */
#include "UI/PDF/PdfPagesProgress.h"

#include "UI/Components/ResultCard.h"

#include "App/AppModel.h"
#include "Engine/JobRunner.h"

namespace {

ResultCard::Spec resultSpec(AppModel &app, const JobRunner &runner)
{
    ResultCard::Spec spec;
    spec.style = ResultCard::Style::output;
    // Only finished items count towards the size before. Of three 10 MB sources with one not done,
    // 20 MB is counted, while `totalCount` below still says 3.
    for (const JobRunner::Item &item : runner.items())
        if (item.state.isDone())
            spec.beforeBytes += item.source.byteSize;
    spec.results = runner.results();
    for (const FileResult &result : spec.results)
        spec.afterBytes += result.outputBytes;
    spec.successCount = runner.successCount();
    spec.totalCount = int(runner.items().size());
    spec.startOverTitle = QStringLiteral("Edit more");
    spec.onStartOver = [&app] { app.clearFiles(); };
    return spec;
}

} // namespace

PdfPagesProgress::PdfPagesProgress(const Tool &tool, AppModel &app, JobRunner &runner, pv::Desktop &desktop,
                                   ThumbnailCache &thumbnails, QWidget *parent)
    : RunReport(tool, runner, desktop, thumbnails,
                Spec{QStringLiteral("pdfPagesProgress"),
                     [&app, &runner, &desktop](QWidget *parent) -> QWidget * {
                         // The totals are read here, when the factory is called, not when the
                         // report is constructed.
                         auto *result = new ResultCard(desktop, resultSpec(app, runner), parent);
                         result->setObjectName(QStringLiteral("pdfPagesProgress.result"));
                         return result;
                     }},
                parent)
{
}
