/*
 * Builds one tall widget that shows the strip components with fixed sample data, followed by two
 * strips driven by real job runners. Everything is laid out top to bottom, and building the page
 * blocks: a runner is started and events are processed until it reaches the wanted state, and only
 * then is its strip made. A helper object parented to the page holds the runners, the gates that
 * keep some jobs unfinished, the output folder and the strip context. Its destructor opens the
 * gates so that waiting jobs can go on.
 */
#include "UI/Gallery/StripsPage.h"

#include "UI/Strips/FakeStripContext.h"

#include "UI/Components/CategoryTile.h"
#include "UI/Strips/BatchDoneStrip.h"
#include "UI/Strips/BatchRunningStrip.h"
#include "UI/Strips/ControlStrip.h"
#include "UI/Strips/GlassSegmented.h"
#include "UI/Strips/PresetTiles.h"
#include "UI/Strips/SizeGauge.h"
#include "UI/Strips/StripChip.h"
#include "UI/Strips/StripContainer.h"
#include "UI/Strips/StripFigure.h"
#include "UI/Strips/StripGroup.h"
#include "UI/Strips/StripMenu.h"
#include "UI/Strips/StripProgress.h"
#include "UI/Strips/StripRow.h"

#include "DesignSystem/Kit/Label.h"
#include "Support/FakeJob.h"

#include <QHBoxLayout>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

/// The runners the page's job faces follow, with their fake jobs; kept alive as long as the page.
class StripSources final : public QObject {
public:
    explicit StripSources(QObject *parent) : QObject(parent) {}
    ~StripSources() override
    {
        // Gated jobs are still waiting when the page goes away, and nothing else opens their
        // gates. The destructor body runs before the members are destroyed, so the jobs can move
        // on before their runners go.
        for (const auto &gate : gates)
            gate->open();
    }

    // Turns the flags into a FakeJob script. A gated job gets a gate of its own, also kept in
    // `gates` for the destructor to open; a failing one carries a ToolError. For example, `{0.4}`
    // with `gated` set gives a job that reports 0.4 and then stays there.
    JobPtr job(const QString &name, QList<double> progress, bool gated, bool fails)
    {
        FakeJob::Script script;
        script.name = name;
        script.jobClass = JobClass::light;
        script.progressBeforeGate = std::move(progress);
        script.outputName = name + QStringLiteral(".mp4");
        if (gated) {
            gates.append(std::make_shared<Gate>());
            script.gate = gates.last();
        }
        if (fails)
            script.error = std::make_exception_ptr(ToolError(QStringLiteral("This file could not be read.")));
        return std::make_shared<FakeJob>(script, log);
    }

    /// A runner on two light lanes that has reached `until`.
    JobRunner *runner(const QList<JobPtr> &jobs, const std::function<bool(const JobRunner &)> &until)
    {
        // Runners are held by pointer, so the address returned for the first one stays valid when
        // adding the second makes the vector grow.
        runners.push_back(std::make_unique<JobRunner>(OutputPolicy(dir.filePath(QStringLiteral("results"))), 2,
                                                      [] { return QDateTime::currentDateTime(); }));
        JobRunner *runner = runners.back().get();
        // The wait after this keeps processing events, so the run can advance while the page is
        // being built. After 10 seconds the runner is returned in whatever state it has reached.
        runner->start(jobs);
        (void)QTest::qWaitFor([&] { return until(*runner); }, 10000);
        return runner;
    }

    // Members are destroyed in reverse order, so the runners go before the gates, the log and this
    // folder, which their output policy points into.
    QTemporaryDir dir;
    std::shared_ptr<JobLog> log = std::make_shared<JobLog>();
    QList<std::shared_ptr<Gate>> gates;
    std::vector<std::unique_ptr<JobRunner>> runners;
    FakeStripContext context;
};

// Passed by name where a strip wants a builder, both in the spec below and in the running strip,
// so its signature has to suit the two of them.
QWidget *presetTiles(QWidget *parent)
{
    return new PresetTiles({{QStringLiteral("mail"), QStringLiteral("doc"), QStringLiteral("Email"), QStringLiteral("Under 25 MB")},
                            {QStringLiteral("chat"), QStringLiteral("film"), QStringLiteral("Chat"), QStringLiteral("Under 16 MB")},
                            {QStringLiteral("web"), QStringLiteral("globe"), QStringLiteral("Web"), QStringLiteral("1080p")}},
                           QStringLiteral("chat"), true, parent);
}

// The spec holds functions that make widgets, not widgets, because a widget can have only one
// parent. Each strip calls them with its own parent, which lets the page show the same content at
// two widths.
ControlStrip::Spec compressSpec()
{
    ControlStrip::Spec spec;
    spec.leading = presetTiles;
    spec.result = [](QWidget *parent) {
        return new StripFigure(QStringLiteral("Result"), QStringLiteral("~12.4 MB"), QStringLiteral("from 86 MB"), parent);
    };
    spec.options = [](QWidget *parent) { return new QWidget(parent); };
    spec.main.title = QStringLiteral("Compress 3 videos");
    spec.main.action = [] {};
    return spec;
}

QWidget *controlsRow(QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    layout->addWidget(new GlassSegmented({{QStringLiteral("mp4"), QStringLiteral("MP4"), {}},
                                          {QStringLiteral("mov"), QStringLiteral("MOV"), {}},
                                          {QStringLiteral("gif"), QStringLiteral("GIF"), {}}},
                                         QStringLiteral("mov"), row));
    layout->addWidget(new StripMenu(QStringLiteral("English"), [](QMenu &) {}, row));
    layout->addWidget(new StripChip(QStringLiteral("Keep audio"), QStringLiteral("speaker.wave.2"), true, {}, row));
    layout->addWidget(new StripChip(QStringLiteral("Mute"), QStringLiteral("speaker.slash"), false, {}, row));
    layout->addWidget(new StripInfo(QStringLiteral("Format"), QStringLiteral("MP4 · H.264"), QStringLiteral("film"), row));
    layout->addWidget(new CategoryTile(ToolCategory::video, 22, row));
    layout->addWidget(new CategoryTile(ToolCategory::ai, 30, row));
    layout->addStretch(1);
    return row;
}

// The four gauges share 86 MB as their third value and differ in the first two: neither given,
// only the first (31), both equal (25 and 25), and the first above the second (29 over 25), which
// also carries a hint text.
QWidget *gauges(QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(32);
    const qint64 mb = 1'000'000;
    layout->addWidget(new SizeGauge({std::nullopt, std::nullopt, 86 * mb, {}}, 170, row));
    layout->addWidget(new SizeGauge({31 * mb, std::nullopt, 86 * mb, {}}, 170, row));
    layout->addWidget(new SizeGauge({25 * mb, 25 * mb, 86 * mb, {}}, 170, row));
    layout->addWidget(new SizeGauge({29 * mb, 25 * mb, 86 * mb, QStringLiteral("lower the quality")}, 220, row));
    layout->addStretch(1);
    return row;
}

QWidget *workingStrip(QWidget *parent)
{
    return new StripContainer([](QWidget *rowParent) {
        auto *row = new QWidget(rowParent);
        QHBoxLayout *layout = makeStripRow(row);
        // The text and the bar's value are given separately: 0.125 is 12.5%, written rounded as
        // 13%, so a change to one needs the same change to the other. Stretch 1 gives the progress
        // all the width the button leaves.
        layout->addWidget(new StripProgress({QStringLiteral("13%"), QStringLiteral("done"), QStringLiteral("About 1:35 left"), 0.125}, row), 1);
        layout->addWidget(new MainButton(MainButton::cancel({}), row));
        return row;
    }, parent);
}

} // namespace

QWidget *stripsPage()
{
    // Made without a parent, so the caller owns the page and, through it, everything below.
    auto *page = new QWidget;
    auto *sources = new StripSources(page);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(20);
    layout->addWidget(new ControlStrip(compressSpec(), page));
    auto *compact = new ControlStrip(compressSpec(), page);
    // Left alignment goes with the fixed width: the strip stays at the layout's left edge instead
    // of being centred in the wider page.
    compact->setFixedWidth(560);
    layout->addWidget(compact, 0, Qt::AlignLeft);
    layout->addWidget(controlsRow(page));
    layout->addWidget(gauges(page));
    layout->addWidget(workingStrip(page));

    // With two lanes, "a" and "b" end at once and free them for "c" and "d", which report 1.0 and
    // 0.4 and then hold both lanes at their gates, so "e" and "f" stay queued. The threshold
    // counts "b" as complete although it fails: (1 + 1 + 1 + 0.4) / 6 is about 0.567. The 1e-9
    // absorbs floating-point rounding in the sum.
    JobRunner *running = sources->runner(
        {sources->job(QStringLiteral("a"), {}, false, false), sources->job(QStringLiteral("b"), {}, false, true),
         sources->job(QStringLiteral("c"), {1.0}, true, false), sources->job(QStringLiteral("d"), {0.4}, true, false),
         sources->job(QStringLiteral("e"), {}, true, false), sources->job(QStringLiteral("f"), {}, true, false)},
        [](const JobRunner &runner) { return runner.overallProgress() >= (3 + 0.4) / 6 - 1e-9; });
    layout->addWidget(new BatchRunningStrip(running, [] {}, presetTiles, page));

    // No job here is gated, so the run ends by itself, with two outputs and one failure for the
    // strip to report.
    JobRunner *done = sources->runner(
        {sources->job(QStringLiteral("g"), {}, false, false), sources->job(QStringLiteral("h"), {}, false, false),
         sources->job(QStringLiteral("i"), {}, false, true)},
        [](const JobRunner &runner) { return runner.isFinished(); });
    layout->addWidget(new BatchDoneStrip(sources->context, done, page));
    page->setMinimumWidth(1100);
    return page;
}
