// The subtitle editor with the system's own speech engine: espeak-ng speech, then two seconds of silence,
// under a testsrc2 picture; the captions corrected in the list and exported as SRT and burnt in.

#include "UI/Subtitles/SubtitlesScreensFixture.h"

#include "App/ToolModels/SubtitlesModel.h"
#include "Model/ToolIds.h"
#include "UI/Strips/GlassSegmented.h"
#include "UI/Subtitles/SubtitlesTexts.h"

#include "Support/ExternalTools.h"
#include "Support/Measurements.h"
#include "Support/MediaReadings.h"
#include "Support/SpokenSentence.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Takes a spoken clip from the drop to the exported file with a real transcription, then reads the
// exports back instead of trusting the window. The helpers act on the fixture's one window and
// model, so their order counts: the clip is dropped first, the captions are waited for, and then
// they are edited and an output is chosen. The test goes round twice on the same clip, once for
// the SRT and once for the burnt-in copy, with a start over between them that empties the file
// list.
class SubtitlesEndToEnd : public VideoScreensTest {
protected:
    /// The spoken sentence under a testsrc2 picture, two seconds of silence after it.
    QString speechClip()
    {
        const QString spoken = SpokenSentence::videoClip();
        // A sentence of 3 s gives a clip of 5 s. The tail holds no speech, which leaves a stretch
        // after the last caption to compare later.
        const double seconds = probedDuration(spoken) + 2.0;
        const QString out = path(QStringLiteral("speech.mp4"));
        // Both `apad` and testsrc2 run without end, so `-t` is what closes the file. The maps take
        // the picture from testsrc2 and only the sound from the spoken clip. The check is an
        // EXPECT because gtest's ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(ExternalTools::ffmpeg({"-y", "-i", spoken, "-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25",
                                           "-filter_complex", "[0:a]apad[a]", "-map", "1:v", "-map", "[a]", "-t",
                                           QString::number(seconds), "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a",
                                           "aac", out}));
        return out;
    }

    SubtitlesModel &subs() { return *model->toolModel<SubtitlesModel>(ToolIds::videoSubtitles); }

    void waitForCaptions()
    {
        // Not transcribing is also true before the work has begun, so the phase must have left
        // idle too; otherwise the wait could end at once with no captions.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !subs().isTranscribing() && subs().phase().kind() != SubtitlesPhase::Kind::idle; }, 180000));
        // Leaving idle can also mean failed or empty. Only ready passes, and the phase's message
        // is printed to tell why.
        ASSERT_EQ(subs().phase(), SubtitlesPhase::ready()) << subs().phase().message().toStdString();
        settle();
    }

    void editFirstCaption(const QString &text)
    {
        auto *list = shown<CaptionList>(QStringLiteral("captionList"));
        ASSERT_NE(list, nullptr);
        CaptionRow *first = list->openRow(subs().captions().first().id);
        ASSERT_NE(first, nullptr);
        first->field()->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([first] { return first->field()->hasFocus(); }, 2000));
        // With everything selected, the first typed character replaces the old text instead of
        // adding to it. The model is read straight after Tab, with no wait, so leaving the field
        // has to commit the text at once.
        first->field()->selectAll();
        QTest::keyClicks(first->field(), text);
        QTest::keyClick(first->field(), Qt::Key_Tab);
        ASSERT_EQ(subs().captions().first().text, text);
    }

    void chooseOutput(const QString &id)
    {
        auto *output = shown<GlassSegmented>(QStringLiteral("subtitlesStrip.output"));
        ASSERT_NE(output, nullptr);
        // Emits the control's own signal with the segment's id, so the test does not depend on
        // where the segment is drawn.
        Q_EMIT output->selected(id);
        settle();
    }
};

/// "00:00:01,234" as seconds.
double srtTime(const QString &text)
{
    // The text needs all four parts: "00:01:02,500" splits into 00, 01, 02 and 500, which gives 60
    // + 2 + 0.5 = 62.5.
    const QStringList parts = text.split(QRegularExpression(QStringLiteral("[:,]")));
    return parts[0].toInt() * 3600 + parts[1].toInt() * 60 + parts[2].toInt() + parts[3].toInt() / 1000.0;
}

TEST_F(SubtitlesEndToEnd, SpeechBecomesAnEditedSrtAndABurntInCopy)
{
    const QString source = speechClip();
    const double clipSeconds = probedDuration(source);
    open(QStringLiteral("video.subtitles"));
    dropFiles({source});
    waitForCaptions();
    const QList<Caption> heard = subs().captions();
    ASSERT_FALSE(heard.isEmpty());
    // Each caption must have a positive length and lie inside the clip, with a hundredth of a
    // second to spare at the end. Starts may be equal but never go back; overlaps are not checked.
    for (int i = 0; i < heard.size(); ++i) {
        EXPECT_GE(heard[i].start, 0);
        EXPECT_LE(heard[i].end, clipSeconds + 0.01);
        EXPECT_LT(heard[i].start, heard[i].end);
        if (i > 0) {
            EXPECT_GE(heard[i].start, heard[i - 1].start);
        }
    }
    // Edited before the export, so the file shows whether the correction or the heard text was
    // written.
    editFirstCaption(QStringLiteral("Hello from Pellovane"));

    chooseOutput(QStringLiteral("srt"));
    ASSERT_TRUE(runSelectedTool(*subs().runner()));
    const QString srt = output(subs().runner());
    EXPECT_EQ(QFileInfo(srt).fileName(), QStringLiteral("speech.srt"));
    QFile file(srt);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Cues are parted by a blank line, with either line ending. Trimming first keeps the blank end
    // of the file from adding to the last cue's text.
    const QStringList cues = QString::fromUtf8(file.readAll()).trimmed().split(QRegularExpression(QStringLiteral("\\r?\\n\\r?\\n")));
    const QList<Caption> captions = subs().captions();
    ASSERT_EQ(cues.size(), captions.size());
    for (int i = 0; i < cues.size(); ++i) {
        const QStringList lines = cues[i].split(QRegularExpression(QStringLiteral("\\r?\\n")));
        ASSERT_GE(lines.size(), 3);
        const QStringList times = lines[1].split(QStringLiteral(" --> "));
        // SRT keeps whole milliseconds: a start of 1.2346 s written as 1.234 is 0.0006 s off,
        // within the tolerance.
        EXPECT_NEAR(srtTime(times[0]), captions[i].start, 0.0015) << i;
        EXPECT_NEAR(srtTime(times[1]), captions[i].end, 0.0015) << i;
        EXPECT_EQ(lines.mid(2).join(u'\n'), captions[i].text);
    }
    EXPECT_TRUE(cues.first().endsWith(QStringLiteral("Hello from Pellovane")));
    settle();
    EXPECT_EQ(label(QStringLiteral("subtitleResult.title")), SubtitlesTexts::captionCountTitle(int(captions.size())));
    EXPECT_EQ(label(QStringLiteral("subtitleResult.subtitle")), SubtitlesTexts::resultSubtitle(SubtitleOutput::srt, subs().languageLabel()));
    auto *reveal = shown<QAbstractButton>(QStringLiteral("subtitleResult.reveal"));
    ASSERT_NE(reveal, nullptr);
    reveal->click();
    ASSERT_EQ(desktop.revealed.size(), 1);
    EXPECT_EQ(desktop.revealed.first().toLocalFile(), srt);

    shown<QAbstractButton>(QStringLiteral("subtitleResult.startOver"))->click();
    settle();
    EXPECT_TRUE(model->files().isEmpty());
    dropFiles({source});
    waitForCaptions();
    editFirstCaption(QStringLiteral("Hello from Pellovane"));
    chooseOutput(QStringLiteral("burnIn"));
    // Copied after the output is chosen, so setting the whole struct back keeps what that choice
    // changed. Large text at the top falls in the band measured below.
    SubtitlesOptions options = subs().options();
    options.style.position = CaptionPosition::top;
    options.style.fontSize = CaptionFontSize::large;
    subs().setOptions(options);
    // Taken before the run, so the frames are picked by the times that were exported.
    const Caption first = subs().captions().first();
    const Caption last = subs().captions().last();
    ASSERT_TRUE(runSelectedTool(*subs().runner(), 240000));
    const QString burnt = output(subs().runner());
    EXPECT_EQ(QFileInfo(burnt).fileName(), QStringLiteral("speech subtitled.mp4"));
    // At 25 frames a second, 0.1 s allows two and a half frames of difference.
    EXPECT_NEAR(probedDuration(burnt), clipSeconds, 0.1);
    EXPECT_FALSE(ExternalTools::firstStream(burnt, QStringLiteral("audio")).isEmpty());

    // The middle is furthest from both ends of the caption, so a frame slightly off still shows
    // it.
    const double middle = (first.start + first.end) / 2;
    const QImage before = MediaReadings::decodedFrame(source, middle);
    const QImage after = MediaReadings::decodedFrame(burnt, middle);
    ASSERT_FALSE(before.isNull());
    ASSERT_EQ(before.size(), after.size());
    // For a 240-pixel-high frame the band is the top 60 rows and the rest is the 180 below.
    const int band = before.height() / 4;
    const QRect top(0, 0, before.width(), band);
    const QRect rest(0, band, before.width(), before.height() - band);
    const double topDiff = Measurements::meanDifference(before.copy(top), after.copy(top));
    const double restDiff = Measurements::meanDifference(before.copy(rest), after.copy(rest));
    // The rest of the frame measures the encoding noise: if it is 1.5, the band must differ by
    // more than 7. The added 1 keeps the bar above zero when there is hardly any noise.
    EXPECT_GT(topDiff, 4 * restDiff + 1) << topDiff << " vs " << restDiff;

    // Half a second after the last caption, but at least 0.3 s before the end so there is still a
    // frame to decode. In a 5 s clip, a caption ending at 3.1 gives 3.6, and one ending at 4.6
    // gives 4.7.
    const double quiet = std::min(last.end + 0.5, clipSeconds - 0.3);
    const double endDiff = Measurements::meanDifference(MediaReadings::decodedFrame(source, quiet),
                                                        MediaReadings::decodedFrame(burnt, quiet));
    // Re-encoding alone moves testsrc2's fine detail a little everywhere: that is the noise to stay within.
    EXPECT_LT(endDiff, 2 * restDiff + 2) << endDiff << " vs noise " << restDiff;
}

} // namespace
