// Renders the subtitle export's report, running, done and failed, light and dark, into
// <build>/gallery/subtitles-report-<state>-<scheme>.png for a person to look at. It asserts that every state
// was reached and that a screen reader walking the window finds every painted text named.

#include "UI/Subtitles/SubtitlesScreensFixture.h"

#include "UI/AccessibilityWalk.h"
#include "UI/ViewsCaughtUp.h"
#include "UI/Subtitles/SubtitlesReport.h"

#include "DesignSystem/Appearance.h"

#include "Support/FakeJob.h"

#include <QDir>

#include <gtest/gtest.h>

#include <exception>

namespace {

class SubtitlesReportGallery : public SubtitlesScreensTest {
protected:
    void capture(const QString &state)
    {
        settle();
        waitForPictures();
        ASSERT_NE(shown<SubtitlesReport>(QStringLiteral("subtitlesReport")), nullptr) << state.toStdString();
        EXPECT_EQ(accessibilityFaults(window.get()), QStringList()) << state.toStdString();
        const QString folder = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../gallery"));
        QDir().mkpath(folder);
        for (const bool dark : {false, true}) {
            window->setPalette(pv::Appearance::makePalette(dark));
            settle();
            waitForPictures();
            const QString path = QStringLiteral("%1/subtitles-report-%2-%3.png")
                                     .arg(folder, state, dark ? QStringLiteral("dark") : QStringLiteral("light"));
            ASSERT_TRUE(window->grab().toImage().save(path)) << path.toStdString();
        }
        window->setPalette(pv::Appearance::makePalette(false));
        settle();
        waitForPictures();
    }

    /// Exports the listed clip through a fake job that reports `progress` and then waits at `gate` when
    /// given, and writes its output or fails with `failure`.
    void exportWith(QList<double> progress, std::shared_ptr<Gate> gate, std::optional<QString> failure = {})
    {
        subs().runner()->reset();
        FakeJob::Script script;
        script.name = QStringLiteral("talk");
        script.progressBeforeGate = std::move(progress);
        script.gate = std::move(gate);
        script.outputName = QStringLiteral("talk.srt");
        if (failure)
            script.error = std::make_exception_ptr(ToolError(*failure));
        script.source = model->files().first();
        subs().runner()->start({std::make_shared<FakeJob>(script, std::make_shared<JobLog>())});
    }
};

TEST_F(SubtitlesReportGallery, RunningDoneAndFailed)
{
    openWithCaptions();
    auto gate = std::make_shared<Gate>();
    exportWith({0.1, 0.4}, gate);
    ASSERT_TRUE(QTest::qWaitFor([this] {
        const QList<JobRunner::Item> &items = subs().runner()->items();
        return !items.isEmpty() && items.first().state == JobState::running(0.4);
    }, 5000));
    capture(QStringLiteral("running"));
    gate->open();
    ASSERT_TRUE(finishes(subs().runner()));
    capture(QStringLiteral("done"));

    exportWith({}, {}, QStringLiteral("The captions could not be written."));
    ASSERT_TRUE(finishes(subs().runner()));
    capture(QStringLiteral("failed"));
}

} // namespace
