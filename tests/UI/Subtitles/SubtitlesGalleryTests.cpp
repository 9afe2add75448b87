// Renders the subtitle editor in each state, light and dark, into <build>/gallery/subtitles-<state>-<scheme>.png
// for a person to look at. It asserts that every state was reached, and that a screen reader walking the
// window in each state finds every painted text named.

#include "UI/Subtitles/SubtitlesScreensFixture.h"

#include "UI/AccessibilityWalk.h"
#include "UI/Strips/GlassSegmented.h"

#include "DesignSystem/Appearance.h"

#include <QDir>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// Walks one window through the editor's states in a single run, saving a picture of each in both
// schemes. A scripted transcriber decides what each transcription does, so a script is set before
// the drop or retranscription that uses it. Every state starts from what the one before left
// behind, so moving a step changes the pictures after it. Each capture first lets the window
// settle and checks its accessibility.
class SubtitlesGallery : public SubtitlesScreensTest {
protected:
    /// Renders the window, or only `subject` in it when given.
    void capture(const QString &state, const QString &subject = {})
    {
        settle();
        // Checked once, ahead of the palettes, which change colours and not names. As an EXPECT, a
        // fault still lets the pictures be saved.
        EXPECT_EQ(accessibilityFaults(window.get()), QStringList()) << state.toStdString();
        // Built from the program's own folder, so the working directory does not matter.
        const QString folder = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../gallery"));
        QDir().mkpath(folder);
        for (const bool dark : {false, true}) {
            window->setPalette(pv::Appearance::makePalette(dark));
            settle();
            const QString path = QStringLiteral("%1/subtitles-%2-%3.png").arg(folder, state, dark ? QStringLiteral("dark") : QStringLiteral("light"));
            QWidget *shownPart = subject.isEmpty() ? window.get() : shown<QWidget>(subject);
            ASSERT_NE(shownPart, nullptr) << subject.toStdString();
            ASSERT_TRUE(shownPart->grab().toImage().save(path)) << path.toStdString();
        }
        // Back to light, so the next state is reached and checked in the same scheme as the first.
        window->setPalette(pv::Appearance::makePalette(false));
        settle();
    }
};

TEST_F(SubtitlesGallery, EveryCaptionAreaCardTheEditorAndTheResults)
{
    // Both semaphores start at zero, so the transcriber waits at each until it is released here.
    // They are shared pointers, so releasing through this local script reaches the ones given to
    // speak().
    FakeTranscriber::Script script{threeLines(), QStringLiteral("English"), 0.427,
                                   std::make_shared<QSemaphore>(), std::make_shared<QSemaphore>(), std::nullopt, {}};
    speak(script);
    open(QStringLiteral("video.subtitles"));
    capture(QStringLiteral("empty"));
    dropFiles({clip(QStringLiteral("talk.mp4"), 8.0, QStringLiteral("320x240"))});
    capture(QStringLiteral("preparing"));
    // Lets the transcriber go on to its fraction, where the second semaphore holds it while the
    // picture is taken.
    script.atPreparing->release();
    ASSERT_TRUE(QTest::qWaitFor([this] { return subs().phase().kind() == SubtitlesPhase::Kind::transcribing; }, 5000));
    capture(QStringLiteral("transcribing"));
    // Cancelled before the release: the other way round, the run could go on to its captions and
    // the stopped card would not be seen.
    subs().cancelTranscription();
    script.atFraction->release(); // what it still reports is ignored now
    capture(QStringLiteral("stopped"));

    // No semaphores this time, so the run goes straight to its error. The clip is still in the
    // list and is only transcribed again.
    speak({{}, std::nullopt, 1.0, {}, {}, QStringLiteral("The speech engine stopped before it finished."), {}});
    subs().retranscribe(model->files().first());
    ASSERT_TRUE(QTest::qWaitFor([this] { return subs().phase().kind() == SubtitlesPhase::Kind::failed; }, 5000));
    capture(QStringLiteral("failed"));
    // Neither captions nor an error: the run succeeds with nothing heard, which is the empty phase
    // and not the failed one.
    speak({{}, std::nullopt, 1.0, {}, {}, std::nullopt, {}});
    subs().retranscribe(model->files().first());
    ASSERT_TRUE(QTest::qWaitFor([this] { return subs().phase() == SubtitlesPhase::empty(); }, 5000));
    capture(QStringLiteral("no-speech"));

    speak(FakeTranscriber::says(threeLines(), QStringLiteral("English")));
    subs().retranscribe(model->files().first());
    ASSERT_TRUE(QTest::qWaitFor([this] { return subs().phase() == SubtitlesPhase::ready(); }, 5000));
    settle();
    preview()->userSeek(0.8);
    capture(QStringLiteral("ready"));
    editor()->toggleSearch();
    QTest::keyClicks(shown<QLineEdit>(QStringLiteral("captionEditor.searchField")), QStringLiteral("hello"));
    capture(QStringLiteral("search"));
    editor()->toggleGoto();
    capture(QStringLiteral("goto"));

    // The compact strip: a narrow window.
    window->resize(820, 700);
    capture(QStringLiteral("compact"));
    // The same narrow window, cropped to the strip alone.
    capture(QStringLiteral("compact-strip"), QStringLiteral("controlStrip"));
    // Restored so that the results below are pictured at the default size.
    window->resize(MainWindow::defaultWidth, MainWindow::defaultHeight);

    auto *output = shown<GlassSegmented>(QStringLiteral("subtitlesStrip.output"));
    ASSERT_NE(output, nullptr);
    Q_EMIT output->selected(QStringLiteral("srt"));
    ASSERT_TRUE(runSelectedTool(*subs().runner()));
    capture(QStringLiteral("result-srt"));
    shown<QAbstractButton>(QStringLiteral("subtitleResult.startOver"))->click();
    dropFiles({clip(QStringLiteral("talk.mp4"), 8.0, QStringLiteral("320x240"))});
    // No new script is needed: the one with three lines still stands, so the second drop reaches
    // ready as well.
    ASSERT_TRUE(QTest::qWaitFor([this] { return subs().phase() == SubtitlesPhase::ready(); }, 5000));
    Q_EMIT shown<GlassSegmented>(QStringLiteral("subtitlesStrip.output"))->selected(QStringLiteral("burnIn"));
    settle();
    // Started by its shortcut and not through runSelectedTool(), after which the SRT result was
    // already there to picture; here the export has to be caught while it runs.
    QTest::keyClick(window.get(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([this] { return subs().runner()->isRunning(); }, 5000));
    capture(QStringLiteral("exporting"));
    ASSERT_TRUE(finishes(subs().runner()));
    capture(QStringLiteral("result-burn-in"));
}

} // namespace
