// The audio convert and audio trim screens in the main window over a real application model: files dropped,
// tiles, segments and panels clicked, Ctrl+Return to start; outputs checked with ffprobe.

#include "UI/Audio/AudioScreensFixture.h"

#include "Model/ToolIds.h"
#include "UI/Audio/AudioConvertStage.h"
#include "UI/Audio/AudioConvertStrip.h"
#include "UI/Audio/AudioTrimStage.h"
#include "UI/Audio/AudioTrimStrip.h"
#include "UI/Audio/ReplaceAudioStage.h"
#include "UI/Audio/ReplaceAudioStrip.h"
#include "UI/Strips/StripFigure.h"

#include "App/ToolModels/AudioConvertModel.h"
#include "App/ToolModels/AudioTrimModel.h"
#include "DesignSystem/Kit/Segmented.h"
#include "DesignSystem/Kit/SwapHost.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace {

// A null widget gives a null cast and so false, which lets the callers pass a stage or strip that
// may be missing. Each instance, such as holds<AudioTrimStage>, is a plain function that a
// ScreenCase can point to.
template <class T> bool holds(QWidget *widget) { return dynamic_cast<T *>(widget) != nullptr; }

// The helpers act through the window's own controls, apart from markRange, which writes to the
// trim model. Results are read back from the labels or, for output files, from ffprobe.
class AudioToolScreens : public AudioScreensTest {
protected:
    // A tile's object name is the prefix plus its id, so "wav" looks up presetTiles.wav. If no
    // such tile is shown, the null check in click records the failure.
    void clickTile(const QString &id) { click(shown<QAbstractButton>(QStringLiteral("presetTiles.") + id)); }

    // The assertion leaves this helper but not the test that called it, so a missing picker is
    // reported and the test goes on to its next line.
    void chooseSegment(const QString &picker, const QString &id)
    {
        auto *segmented = shown<pv::Segmented>(picker);
        ASSERT_NE(segmented, nullptr) << picker.toStdString();
        click(segmented->segment(id));
    }

    // Gives ffprobe's codec name for the first audio stream, such as "aac" or "pcm_s16le", so the
    // check rests on the stream and not on the file's extension.
    static QString codec(const QString &file)
    {
        return ExternalTools::firstStream(file, QStringLiteral("audio")).value(QStringLiteral("codec_name")).toString();
    }
    // ffprobe writes bit_rate as a JSON string in bits per second, so it has to be read as text
    // before it becomes a number. The figure is for the whole container, and a missing value comes
    // out as 0.
    static double bitRate(const QString &file)
    {
        return ExternalTools::ffprobe(file).value(QStringLiteral("format")).toObject().value(QStringLiteral("bit_rate")).toString().toDouble();
    }

    /// Marks one range on the trim model, as the scrubber does.
    void markRange(double start, double end)
    {
        // Works on a copy of the current options, so the chosen mode and the other settings
        // survive when the range is written back.
        TrimOptions options = model->toolModel<AudioTrimModel>(ToolIds::audioTrim)->options();
        // The list is replaced, not extended: marking 10 to 40 and then 0 to 95 leaves one range,
        // the second.
        options.segments = {TrimSegment{QUuid::createUuid(), start, end}};
        model->toolModel<AudioTrimModel>(ToolIds::audioTrim)->setOptions(options);
        settle();
    }

    // Joins both labels so that one comparison checks the value together with its caption, as in
    // "0:30 | from 1:35".
    QString figure() const
    {
        return label(QStringLiteral("stripFigure.value")) + QStringLiteral(" | ") + label(QStringLiteral("stripFigure.caption"));
    }
};

// One row per tool. The two checks are function pointers, because the widget types differ from row
// to row while the test body stays the same.
struct ScreenCase {
    const char *toolId;
    bool (*isStage)(QWidget *);
    bool (*isStrip)(QWidget *);
};

class EveryAudioScreen : public AudioToolScreens, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(EveryAudioScreen, BuildsItsOwnStageAndStrip)
{
    const ScreenCase &c = GetParam();
    open(QString::fromLatin1(c.toolId));
    settle();
    EXPECT_TRUE(c.isStage(stage())) << stage()->metaObject()->className();
    // The strip may be null. The check is then false and the message says "none" instead of asking
    // a null widget for its class.
    EXPECT_TRUE(c.isStrip(strip())) << (strip() ? strip()->metaObject()->className() : "none");
}

INSTANTIATE_TEST_SUITE_P(Tools, EveryAudioScreen,
                         ::testing::Values(ScreenCase{"audio.convert", holds<AudioConvertStage>, holds<AudioConvertStrip>},
                                           ScreenCase{"audio.trim", holds<AudioTrimStage>, holds<AudioTrimStrip>},
                                           ScreenCase{"video.replaceAudio", holds<ReplaceAudioStage>,
                                                      holds<ReplaceAudioStrip>}),
                         [](const ::testing::TestParamInfo<ScreenCase> &info) {
                             // GoogleTest accepts no dots in a test name, so "audio.convert"
                             // becomes "audio_convert". Just the first dot is replaced, and an id
                             // must contain one, since find would otherwise return a position
                             // outside the string.
                             std::string name = info.param.toolId;
                             name[name.find('.')] = '_';
                             return name;
                         });

TEST_F(AudioToolScreens, ConvertTotalsTheEstimatesAndWaitsOnlyForFilesThatGetALength)
{
    open(QStringLiteral("audio.convert"));
    settle();
    EXPECT_EQ(label(QStringLiteral("toolEmptyState.prompt")), QStringLiteral("Drop audio to convert"));
    EXPECT_EQ(label(QStringLiteral("toolEmptyState.formats")), QStringLiteral("M4A · MP3 · WAV · AIFF · CAF"));
    const QString a = tone(QStringLiteral("convert-a-60.m4a"), 60);
    const QString b = tone(QStringLiteral("convert-b-60.m4a"), 60, 660);
    dropFiles({a, b});
    EXPECT_EQ(mainButton()->spec().title, QStringLiteral("Convert 2 audio files"));
    // The two tones last 120 s together, and 2.4 MB over that time is about 160 kbit/s, counting a
    // megabyte as 1,000,000 bytes.
    EXPECT_EQ(label(QStringLiteral("sizeGauge.size")), QStringLiteral("~2.4 MB"));
    clickTile(QStringLiteral("wav"));
    // The figure matches 16-bit stereo PCM at 44.1 kHz: 44100 × 2 × 2 bytes × 120 s = 21,168,000
    // bytes, shown as 21.2 MB.
    EXPECT_EQ(label(QStringLiteral("sizeGauge.size")), QStringLiteral("~21.2 MB"));
    EXPECT_EQ(static_cast<AudioConvertStage *>(stage())->jobStage()->workingTitle(), QStringLiteral("Converting to WAV"));
    // Back to M4A, so that the total after the PDF arrives can be compared with the first 2.4 MB.
    clickTile(QStringLiteral("m4a"));

    // A PDF never gets a length and is never converted: the total stays.
    const QString paper = path(QStringLiteral("paper.pdf"));
    QFile out(paper);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("%PDF-1.4\n%%EOF\n");
    // Closing flushes the buffered text, so the PDF is complete on disk before the model is given
    // its path.
    out.close();
    model->receive({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b), QUrl::fromLocalFile(paper)}, false);
    // The two tones are sent again with the PDF, yet the list must end up with three files, not
    // five. The wait asks for the lengths of the first two alone, because the PDF gets none and
    // waiting for it would use up the 20 s.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return model->files().size() == 3 && model->files().at(0).durationSeconds && model->files().at(1).durationSeconds;
    }, 20000));
    settle();
    // The button counts the PDF as a file, while the size below still adds up just the two tones.
    EXPECT_EQ(mainButton()->spec().title, QStringLiteral("Convert 3 audio files"));
    EXPECT_EQ(label(QStringLiteral("sizeGauge.size")), QStringLiteral("~2.4 MB"));

    // An audio file not yet probed: the total waits for it.
    model->receive({QUrl::fromLocalFile(a), QUrl::fromLocalFile(MediaFixtures::notMedia(root(), QStringLiteral("later.m4a")))}, false);
    // There is no wait for lengths here, because the state being tested is the one before they are
    // known.
    settle();
    EXPECT_EQ(label(QStringLiteral("sizeGauge.size")), QStringLiteral("Estimating…"));
}

// One output format. A null quality skips the Options panel, and a kilobits of 0 skips the bit
// rate check, as in the two PCM rows.
struct ConvertCase {
    const char *tile;
    const char *quality; ///< MP3 only
    const char *codec;
    double kilobits;     ///< 0: not checked
};

class AudioConvertRuns : public AudioToolScreens, public ::testing::WithParamInterface<ConvertCase> {};

TEST_P(AudioConvertRuns, WriteTheChosenFormatAndLeaveTheSourceAlone)
{
    const ConvertCase &c = GetParam();
    open(QStringLiteral("audio.convert"));
    const QString source = tone(QStringLiteral("convert-run-60.m4a"), 60);
    // The source's bytes are kept from before the run for the comparison at the end. If the file
    // can't be read this gives an empty array, which then differs from the real content.
    const QByteArray before = [&] {
        QFile file(source);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    dropFiles({source});
    clickTile(QString::fromLatin1(c.tile));
    if (c.quality) {
        QWidget *panel = openOptions();
        ASSERT_NE(panel, nullptr);
        auto *quality = panel->findChild<QComboBox *>(QStringLiteral("audioConvertInspector.quality"));
        // isVisibleTo asks whether the box would be visible if the panel were, so the answer
        // doesn't depend on the popover having reached the screen.
        ASSERT_TRUE(quality && quality->isVisibleTo(panel));
        // The entry is found by its text, so the row doesn't depend on the order of the list.
        // findText gives -1 for a text that isn't there.
        const int index = quality->findText(QString::fromLatin1(c.quality));
        ASSERT_GE(index, 0);
        quality->setCurrentIndex(index);
        // A combo box emits activated when a person picks an entry, not when code sets the index,
        // so the test emits it to reach whatever listens for a real choice.
        Q_EMIT quality->activated(index);
        closeOptions();
    }
    startWithKeys();
    JobRunner *runner = model->toolModel<AudioConvertModel>(ToolIds::audioConvert)->runner();
    ASSERT_TRUE(finishes(runner));
    const QString out = output(runner);
    ASSERT_FALSE(out.isEmpty());
    EXPECT_EQ(codec(out), QString::fromLatin1(c.codec));
    EXPECT_NEAR(probedDuration(out), 60.0, 0.05);
    if (c.kilobits > 0) {
        // Five percent either way: for 128 kbit/s the file may measure from 121.6 to 134.4.
        EXPECT_NEAR(bitRate(out) / 1000.0, c.kilobits, c.kilobits * 0.05);
    }
    QFile after(source);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
}

// WAV stores its samples little-endian and AIFF big-endian, hence pcm_s16le and pcm_s16be. The
// tile ids are plain letters, so they serve as test names unchanged.
INSTANTIATE_TEST_SUITE_P(Formats, AudioConvertRuns,
                         ::testing::Values(ConvertCase{"wav", nullptr, "pcm_s16le", 0},
                                           ConvertCase{"aiff", nullptr, "pcm_s16be", 0},
                                           ConvertCase{"mp3", "128 kbps", "mp3", 128}),
                         [](const ::testing::TestParamInfo<ConvertCase> &info) { return std::string(info.param.tile); });

TEST_F(AudioToolScreens, TheConvertPanelShowsMp3QualityOnlyForMp3AndKeepsIt)
{
    open(QStringLiteral("audio.convert"));
    dropFiles({tone(QStringLiteral("panel-2.m4a"), 2)});
    QWidget *panel = openOptions();
    ASSERT_NE(panel, nullptr);
    auto *section = panel->findChild<QWidget *>(QStringLiteral("audioConvertInspector.mp3"));
    ASSERT_NE(section, nullptr);
    EXPECT_FALSE(section->isVisibleTo(panel));
    click(panel->findChild<pv::Segmented *>(QStringLiteral("audioConvertInspector.format"))->segment(QStringLiteral("mp3")));
    EXPECT_TRUE(section->isVisibleTo(panel));
    auto *quality = panel->findChild<QComboBox *>(QStringLiteral("audioConvertInspector.quality"));
    EXPECT_EQ(quality->accessibleName(), QStringLiteral("Quality"));
    // Index 3 must be the 192 kbit/s entry, which the check on the model's preset below confirms.
    // As in the run test, activated has to be emitted by hand.
    quality->setCurrentIndex(3);
    Q_EMIT quality->activated(3);
    EXPECT_EQ(model->toolModel<AudioConvertModel>(ToolIds::audioConvert)->options().mp3Preset, Mp3Preset::cbr192);
    click(panel->findChild<pv::Segmented *>(QStringLiteral("audioConvertInspector.format"))->segment(QStringLiteral("wav")));
    EXPECT_FALSE(section->isVisibleTo(panel));
    // Leaving MP3 hides the section but must not reset the preset, so the earlier choice is still
    // there in the options.
    EXPECT_EQ(model->toolModel<AudioConvertModel>(ToolIds::audioConvert)->options().mp3Preset, Mp3Preset::cbr192);
    EXPECT_EQ(panel->findChild<pv::Label *>(QStringLiteral("audioConvertInspector.formatCaption"))->text(),
              QStringLiteral("Uncompressed PCM — bigger, but lossless. Widely supported for editing."));
}

TEST_F(AudioToolScreens, TrimFiguresFollowTheMarkedRangeAndTheMode)
{
    open(QStringLiteral("audio.trim"));
    dropFiles({tone(QStringLiteral("trim-95.m4a"), 95)});
    ASSERT_NE(shown<QWidget>(QStringLiteral("audioTrimStage.scrubber")), nullptr);
    ASSERT_EQ(model->toolModel<AudioTrimModel>(ToolIds::audioTrim)->options().segments.size(), 1) << "the whole file is marked at first";
    // With the whole 95 s marked in keep mode the result would equal the source, so there is
    // nothing to start yet.
    EXPECT_FALSE(mainButton()->isEnabled());
    EXPECT_EQ(figure(), QStringLiteral("1:35 | Mark the part on the waveform"));

    markRange(10, 40);
    EXPECT_EQ(figure(), QStringLiteral("0:30 | from 1:35"));
    EXPECT_TRUE(mainButton()->isEnabled());
    EXPECT_EQ(static_cast<AudioTrimStrip *>(strip())->jobStrip()->spec().workingDetail, QStringLiteral("to 0:30 · M4A"));
    chooseSegment(QStringLiteral("audioTrimStrip.mode"), QStringLiteral("remove"));
    // Removing turns the figure round: 95 s less the marked 30 s leaves 65 s, shown as 1:05.
    EXPECT_EQ(figure(), QStringLiteral("1:05 | from 1:35"));
    // A range over the whole file is refused in both modes: removing it leaves nothing, and
    // keeping it changes nothing.
    markRange(0, 95);
    EXPECT_FALSE(mainButton()->isEnabled());
    EXPECT_EQ(figure(), QStringLiteral("0:00 | Mark the part on the waveform"));
    chooseSegment(QStringLiteral("audioTrimStrip.mode"), QStringLiteral("keep"));
    EXPECT_FALSE(mainButton()->isEnabled());

    // The panel: the mode's caption; MP3 quality only for MP3, keeping its choice.
    QWidget *panel = openOptions();
    ASSERT_NE(panel, nullptr);
    click(panel->findChild<pv::Segmented *>(QStringLiteral("audioTrimInspector.mode"))->segment(QStringLiteral("remove")));
    EXPECT_EQ(panel->findChild<pv::Label *>(QStringLiteral("audioTrimInspector.modeCaption"))->text(),
              QStringLiteral("Cut out the marked ranges, keep the rest."));
    auto *mp3 = panel->findChild<QWidget *>(QStringLiteral("audioTrimInspector.mp3"));
    EXPECT_FALSE(mp3->isVisibleTo(panel));
    click(panel->findChild<pv::Segmented *>(QStringLiteral("audioTrimInspector.format"))->segment(QStringLiteral("mp3")));
    EXPECT_TRUE(mp3->isVisibleTo(panel));
    EXPECT_EQ(model->toolModel<AudioTrimModel>(ToolIds::audioTrim)->format(), AudioTrimFormat::mp3);
    closeOptions();
    // The format was picked in the panel, and the strip's own picker must show it too, since both
    // stand for the same model setting.
    EXPECT_EQ(shown<pv::Segmented>(QStringLiteral("audioTrimStrip.format"))->selection(), QStringLiteral("mp3"));
}

TEST_F(AudioToolScreens, TrimKeepsThenCutsOutTheMarkedRange)
{
    open(QStringLiteral("audio.trim"));
    const QString source = tone(QStringLiteral("trim-run-95.m4a"), 95);
    dropFiles({source});
    markRange(10, 40);
    startWithKeys();
    JobRunner *runner = model->toolModel<AudioTrimModel>(ToolIds::audioTrim)->runner();
    ASSERT_TRUE(finishes(runner));
    QString out = output(runner);
    EXPECT_EQ(codec(out), QStringLiteral("aac"));
    EXPECT_NEAR(probedDuration(out), 30.0, 0.05);
    // Clears the first run's result so that the second wait and the second output belong to the
    // second run. The same runner pointer is used for both.
    runner->reset();
    settle();

    chooseSegment(QStringLiteral("audioTrimStrip.mode"), QStringLiteral("remove"));
    chooseSegment(QStringLiteral("audioTrimStrip.format"), QStringLiteral("mp3"));
    model->toolModel<AudioTrimModel>(ToolIds::audioTrim)->setMp3Preset(Mp3Preset::cbr192);
    settle();
    startWithKeys();
    ASSERT_TRUE(finishes(runner));
    out = output(runner);
    EXPECT_EQ(codec(out), QStringLiteral("mp3"));
    // The range from 10 to 40 is still marked from the first run, so cutting it out of 95 s leaves
    // 65 s.
    EXPECT_NEAR(probedDuration(out), 65.0, 0.05);
    EXPECT_NEAR(bitRate(out) / 1000.0, 192, 192 * 0.05);
    EXPECT_TRUE(QFile::exists(source));
}

TEST_F(AudioToolScreens, TrimWorksOnTheFirstAudioFileAndSaysSo)
{
    open(QStringLiteral("audio.trim"));
    dropFiles({clip(QStringLiteral("trim-video.mp4"), 2), tone(QStringLiteral("trim-second.m4a"), 4)});
    // The fixtures put a prefix before the file name, so the note is checked by its beginning and
    // its end.
    const QString note = label(QStringLiteral("stageNote.text"));
    EXPECT_TRUE(note.startsWith(QStringLiteral("Trim works on one file at a time, using ")) && note.endsWith(QStringLiteral("trim-second.m4a.")))
        << note.toStdString();
    ASSERT_NE(shown<QWidget>(QStringLiteral("audioTrimStage.scrubber")), nullptr);
    // The video comes first in the drop but is passed over, and the 4 s tone is marked whole.
    // value(0) gives a default segment for an empty list, so that case fails the check instead of
    // reading out of bounds.
    EXPECT_NEAR(model->toolModel<AudioTrimModel>(ToolIds::audioTrim)->options().segments.value(0).end, 4.0, 0.1);
}

} // namespace
