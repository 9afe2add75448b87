#include "AiJobCases.h"

#include "Model/ToolIds.h"
#include "StallTimeline.h"
#include "WindowBench.h"

#include "App/AI/RemoveBgModel.h"
#include "App/AI/SummarizeModel.h"
#include "App/AI/UpscaleModel.h"
#include "App/AppModel.h"
#include "Engine/JobRunner.h"
#include "Model/ToolCatalog.h"
#include "Tools/AI/RemoveBackground/SubjectModel.h"
#include "Tools/AI/Upscale/Upscaler.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace AiJobCases {

namespace {

bool probed(const FileItem &file)
{
    return file.kind != FileKind::image || file.pixelSize.has_value();
}

/// Opens `toolId`, lists `urls` (by a drop, else as the open panel does) and waits until each is probed and
/// the screen has settled.
bool listed(AppModel &model, QWidget &window, const QString &toolId, const QList<QUrl> &urls, bool byDrop = true)
{
    model.select(*ToolCatalog::tool(toolId));
    QTest::qWait(300);
    if (byDrop)
        WindowBench::drop(window, urls);
    else
        model.receive(urls, false);
    const bool ready = QTest::qWaitFor(
        [&] {
            return model.files().size() == urls.size() && std::all_of(model.files().begin(), model.files().end(), probed);
        },
        60000);
    QTest::qWait(500); // the listed files' first paint
    return ready;
}

/// Measures `work` (which starts the case and returns whether it finished) with a heartbeat.
template <typename Work>
Measure measured(StallTimeline &timeline, const QString &start, const QString &end, Work &&work)
{
    Heartbeat heartbeat(&timeline);
    timeline.mark(start);
    QElapsedTimer clock;
    clock.start();
    Measure measure;
    measure.finished = work();
    QTest::qWait(100); // the result's first paint
    measure.elapsedMs = clock.elapsed();
    timeline.mark(end);
    measure.stallMs = heartbeat.longestMs();
    measure.busyMs = heartbeat.longestBusyMs();
    return measure;
}

/// The strip's main button in view, if any.
QAbstractButton *mainButton(QWidget &window)
{
    for (QAbstractButton *button : window.findChildren<QAbstractButton *>(QStringLiteral("controlStrip.main")))
        if (button->isVisibleTo(&window))
            return button;
    return nullptr;
}

/// Presses the strip's main button once it is enabled, as the user starts the tool, and says whether
/// `runner` took a batch. (The remove-background and upscale strips start their models themselves, so
/// `AppModel::startTool` starts nothing for them.) A button that stays missing or disabled, or starts
/// nothing, is said on stderr at once rather than waited on.
bool pressedMain(QWidget &window, const JobRunner *runner)
{
    const bool enabled = QTest::qWaitFor([&] { return mainButton(window) && mainButton(window)->isEnabled(); }, 5000);
    QAbstractButton *main = mainButton(window);
    if (!enabled || !main) {
        std::fprintf(stderr, "the strip's main button is %s\n", main ? "disabled" : "not shown");
        return false;
    }
    main->click();
    if (runner->isRunning() || runner->isFinished())
        return true;
    std::fprintf(stderr, "the strip's main button (\"%s\") started no batch\n", qPrintable(main->text()));
    return false;
}

bool runnerFinished(const JobRunner *runner, int count)
{
    const bool done = QTest::qWaitFor([runner] { return runner->isFinished(); }, 180000);
    if (done && runner->successCount() != count)
        for (const JobRunner::Item &item : runner->items())
            std::fprintf(stderr, "  %s failed: %s\n", qPrintable(item.source.displayName()),
                         qPrintable(item.state.message()));
    return done && runner->successCount() == count;
}

} // namespace

bool handles(const QString &mode)
{
    return mode == QLatin1String("summarize") || mode == QLatin1String("removeBg") || mode == QLatin1String("upscale");
}

bool needsLanguageModel(const QString &mode)
{
    return mode == QLatin1String("summarize");
}

std::optional<Measure> run(const QString &mode, AppModel &model, QWidget &window, const QList<QUrl> &urls,
                           StallTimeline &timeline)
{
    if (mode == QLatin1String("summarize")) {
        SummarizeModel &summarize = *model.toolModel<SummarizeModel>(ToolIds::aiSummarize);
        const bool ready = listed(model, window, QStringLiteral("ai.summarize"), urls, false);
        return measured(timeline, QStringLiteral("started"), QStringLiteral("summary shown"), [&] {
            summarize.start(model.files()); // as its screen's Ctrl+Return does
            const bool ended = ready && QTest::qWaitFor([&] { return summarize.isDone()
                                                                   || summarize.phase().kind() == TextPhase::Kind::failed; },
                                                        120000);
            if (!summarize.isDone())
                std::fprintf(stderr, "no summary (%d files listed): %s\n", int(model.files().size()),
                             qPrintable(summarize.phase().message()));
            return ended && summarize.isDone();
        });
    }
    if (mode == QLatin1String("removeBg")) {
        RemoveBgModel &removeBg = *model.toolModel<RemoveBgModel>(ToolIds::aiRemoveBg);
        if (!removeBg.subjectModel()->isAvailable()) {
            std::fprintf(stderr, "no background model or ONNX Runtime in this build (scripts/fetch-vision-models)\n");
            return std::nullopt;
        }
        model.select(*ToolCatalog::tool(QStringLiteral("ai.removeBg")));
        QTest::qWait(300);
        // The subjects are found as the photo arrives: measured from the drop, through the run.
        return measured(timeline, QStringLiteral("dropped"), QStringLiteral("background removed and shown"), [&] {
            WindowBench::drop(window, urls);
            const bool found = QTest::qWaitFor([&] { return removeBg.phase().kind() != RemoveBgModel::Phase::Kind::idle
                                                            && removeBg.phase().kind() != RemoveBgModel::Phase::Kind::detecting; },
                                               180000);
            timeline.mark(QStringLiteral("subjects found"));
            if (!found || removeBg.phase() != RemoveBgModel::Phase::ready()) {
                std::fprintf(stderr, "no subjects: %s\n", qPrintable(removeBg.phase().message()));
                return false;
            }
            if (!pressedMain(window, removeBg.runner()))
                return false;
            timeline.mark(QStringLiteral("job started"));
            return runnerFinished(removeBg.runner(), int(urls.size()));
        });
    }
    UpscaleModel &upscale = *model.toolModel<UpscaleModel>(ToolIds::aiUpscale);
    if (!Upscaler::locate(HelperPrograms())) {
        std::fprintf(stderr, "no upscaler program in this build (scripts/fetch-vision-models)\n");
        return std::nullopt;
    }
    const bool ready = listed(model, window, QStringLiteral("ai.upscale"), urls);
    return measured(timeline, QStringLiteral("started"), QStringLiteral("enlarged and compared"), [&] {
        if (!ready || !pressedMain(window, upscale.runner()) || !runnerFinished(upscale.runner(), int(urls.size())))
            return false;
        timeline.mark(QStringLiteral("enlarged"));
        return QTest::qWaitFor([&] { return upscale.comparison().has_value(); }, 60000);
    });
}

} // namespace AiJobCases
