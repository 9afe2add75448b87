// The audio screens' pure rules: the clip lane's geometry and drag maths, the convert estimate and total, the
// trim figure, and which dropped files a slot takes.

#include "UI/Audio/AudioClipLaneRules.h"
#include "UI/Audio/AudioConvertStage.h"
#include "UI/Audio/AudioTexts.h"
#include "UI/Components/FileSlot.h"

#include "Support/MediaFixtures.h"
#include "Support/TestSandbox.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <limits>

namespace {

// 60 s of video over 600 px: 10 px a second.
constexpr double videoDur = 60;
constexpr double width = 600;

// The times are in seconds: the song's full length, where the clip begins on the video's timeline,
// then the part of the song in use. Each call makes new ids, and fade keeps its default.
AudioClip clip(double sourceDuration, double audioStart, double trimStart, double trimEnd, bool loop = false)
{
    AudioClip c(QUuid::createUuid(), QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/tmp/song.m4a")),
                QStringLiteral("song.m4a"), sourceDuration);
    c.audioStart = audioStart;
    c.trimStart = trimStart;
    c.trimEnd = trimEnd;
    c.loop = loop;
    return c;
}

TEST(ClipLaneRules, BarsAndLengthsFollowTheClip)
{
    const AudioClip plain = clip(20, 0, 0, 20);
    // 20 s at 10 px a second is 200 px from the left edge. The pair is the bar's left edge and its
    // width, not its right edge.
    EXPECT_EQ(ClipLaneRules::barSpan(plain, videoDur, width), std::make_pair(0.0, 200.0));
    EXPECT_DOUBLE_EQ(ClipLaneRules::timelineLength(plain, videoDur), 20);
    AudioClip looping = plain;
    looping.loop = true;
    // A looped clip runs on to the video's end whatever its own length: 60 s, or the full 600 px.
    EXPECT_EQ(ClipLaneRules::barSpan(looping, videoDur, width), std::make_pair(0.0, 600.0));
    EXPECT_DOUBLE_EQ(ClipLaneRules::timelineLength(looping, videoDur), 60);
    // Two seconds would be 20 px: the bar keeps room for both handles.
    EXPECT_DOUBLE_EQ(ClipLaneRules::barSpan(clip(2, 0, 0, 2), videoDur, width).second, 40);
    // A clip past the video's end: negative without looping, drawn at the end at the least width; 0 looping.
    const AudioClip late = clip(10, 70, 0, 10);
    // The room left is 60 - 70 = -10 s, and the plain length keeps that sign, so callers can meet
    // a negative value here.
    EXPECT_LT(ClipLaneRules::timelineLength(late, videoDur), 0);
    EXPECT_EQ(ClipLaneRules::barSpan(late, videoDur, width), std::make_pair(600.0, 40.0));
    // The same clip with looping is floored at 0 instead.
    EXPECT_DOUBLE_EQ(ClipLaneRules::timelineLength(clip(10, 70, 0, 10, true), videoDur), 0);
}

TEST(ClipLaneRules, TheSongRowShowsOnlyWhenMoreThanHalfASecondGoesUnheard)
{
    // 30 - 29.5 leaves exactly half a second unheard, which is not yet enough; 30 - 29.4 leaves
    // 0.6 s and is.
    EXPECT_FALSE(ClipLaneRules::hasUnusedSong(clip(30, 0, 0, 29.5), videoDur));
    EXPECT_TRUE(ClipLaneRules::hasUnusedSong(clip(30, 0, 0, 29.4), videoDur));
}

TEST(ClipLaneRules, TheFadeCoversTwoSecondsOrHalfAShortClip)
{
    // Two of ten seconds is 0.2. For 3 s, two seconds would be more than half, so the fraction is
    // held at 0.5; the two rules meet at a 4 s clip.
    EXPECT_DOUBLE_EQ(ClipLaneRules::fadeFraction(10), 0.2);
    EXPECT_DOUBLE_EQ(ClipLaneRules::fadeFraction(3), 0.5);
}

// One drag and the clip it should give. dx is in pixels, negative to the left, and the three times
// after it are the expected result in seconds. With the default video length, 10 px stand for one
// second.
struct DragCase {
    const char *name;
    AudioClip base;
    enum { move, trimStart, trimEnd, slip } gesture;
    double dx;
    double audioStart;
    double trimStartAfter;
    double trimEndAfter;
    // Last and with a default, so that a row names it just when it needs another video length, as
    // the two rows with 0.001 do.
    double videoDur = 60;
};

class ClipLaneDrags : public ::testing::TestWithParam<DragCase> {};

TEST_P(ClipLaneDrags, GiveTheEditedClip)
{
    const DragCase &c = GetParam();
    AudioClip edited;
    switch (c.gesture) {
    case DragCase::move: edited = ClipLaneRules::moved(c.base, c.dx, c.videoDur, width); break;
    case DragCase::trimStart: edited = ClipLaneRules::trimmedStart(c.base, c.dx, c.videoDur, width); break;
    case DragCase::trimEnd: edited = ClipLaneRules::trimmedEnd(c.base, c.dx, c.videoDur, width); break;
    case DragCase::slip: edited = ClipLaneRules::slipped(c.base, c.dx, c.videoDur, width); break;
    }
    // Compared with a tolerance because turning pixels into seconds can leave rounding errors, for
    // instance in 20 - 0.1.
    EXPECT_NEAR(edited.audioStart, c.audioStart, 1e-9);
    EXPECT_NEAR(edited.trimStart, c.trimStartAfter, 1e-9);
    EXPECT_NEAR(edited.trimEnd, c.trimEndAfter, 1e-9);
    // No edit stores a negative time.
    EXPECT_GE(edited.audioStart, 0);
    EXPECT_GE(edited.trimStart, 0);
    EXPECT_GE(edited.trimEnd, 0);
    // A drag changes times alone; the loop and fade settings have to come through untouched.
    EXPECT_EQ(edited.loop, c.base.loop);
    EXPECT_EQ(edited.fade, c.base.fade);
}

// Worked rows: a left trim by -30 px is -3 s, so the clip's place goes from 10 to 7 and the trim
// start from 5 to 2, while the trim end stays. At least 0.1 s is kept: a trim end of 20 stops the
// trim start at 19.9 and the place at 10 + 19.9 = 29.9. A right trim ends where the video does, 60
// - 10 = 50, or with the song, at 25. A slip keeps the window's length, so 10 s of a 100 s song
// stop at 90 to 100, but is cut to the 10 s left after a start at 50.
INSTANTIATE_TEST_SUITE_P(
    Table, ClipLaneDrags,
    ::testing::Values(
        DragCase{"moveRight", clip(20, 0, 0, 20), DragCase::move, 250, 25, 0, 20},
        DragCase{"moveStopsShortOfTheEnd", clip(20, 0, 0, 20), DragCase::move, 5000, 59.9, 0, 20},
        DragCase{"moveStopsAtZero", clip(20, 10, 0, 20), DragCase::move, -5000, 0, 0, 20},
        DragCase{"leftTrimMovesBothStarts", clip(60, 10, 5, 30), DragCase::trimStart, -30, 7, 2, 30},
        DragCase{"leftTrimFloorsBoth", clip(60, 10, 5, 30), DragCase::trimStart, -200, 0, 0, 30},
        DragCase{"leftTrimAtSongStartShiftsTheClip", clip(60, 10, 0, 30), DragCase::trimStart, -30, 7, 0, 30},
        DragCase{"leftTrimKeepsATenthOfASecond", clip(60, 10, 0, 20), DragCase::trimStart, 5000, 29.9, 19.9, 20},
        DragCase{"rightTrimKeepsATenthOfASecond", clip(60, 10, 0, 20), DragCase::trimEnd, -5000, 10, 0, 0.1},
        DragCase{"rightTrimStopsAtTheVideosEnd", clip(100, 10, 0, 20), DragCase::trimEnd, 5000, 10, 0, 50},
        DragCase{"rightTrimStopsAtTheSongsEnd", clip(25, 0, 0, 20), DragCase::trimEnd, 5000, 0, 0, 25},
        DragCase{"slipMovesTheWindow", clip(100, 0, 0, 10), DragCase::slip, 60, 0, 10, 20},
        DragCase{"slipStopsAtTheSongsStart", clip(100, 0, 5, 15), DragCase::slip, -600, 0, 0, 10},
        DragCase{"slipStopsAtTheSongsEnd", clip(100, 0, 5, 15), DragCase::slip, 6000, 0, 90, 100},
        DragCase{"slipKeepsWhatFitsTheVideo", clip(100, 50, 0, 30), DragCase::slip, 0, 50, 0, 10},
        // Mended: a zero-length clip and a video of unknown length floor at 0 rather than going negative.
        DragCase{"zeroLengthClipLeftTrim", clip(0, 0, 0, 0), DragCase::trimStart, -50, 0, 0, 0},
        DragCase{"unknownVideoMove", clip(10, 0, 0, 10), DragCase::move, 300, 0, 0, 10, 0.001},
        DragCase{"unknownVideoLeftTrim", clip(10, 0, 2, 10), DragCase::trimStart, 300, 0, 2, 10, 0.001}),
    [](const ::testing::TestParamInfo<DragCase> &info) { return std::string(info.param.name); });

TEST(ClipLaneRules, TheSlipWindowIsNeverNarrowerThanFourteenPixels)
{
    // One used second out of 1000 would come out narrower than 14 px here, so the minimum decides
    // the width. The left edge stays at 0 because the window begins at the song's start.
    const auto [left, span] = ClipLaneRules::windowSpan(clip(1000, 0, 0, 1), videoDur, width);
    EXPECT_DOUBLE_EQ(left, 0);
    EXPECT_DOUBLE_EQ(span, 14);
}

// A missing length is passed as nullopt, which the estimate and the total treat differently
// depending on the kind of file.
FileItem media(FileKind kind, std::optional<double> seconds)
{
    FileItem file;
    file.id = QUuid::createUuid();
    file.kind = kind;
    file.url = QUrl::fromLocalFile(QStringLiteral("/tmp/a"));
    file.durationSeconds = seconds;
    return file;
}

TEST(AudioConvertEstimate, IsTheLengthTimesTheFormatsRate)
{
    const FileItem minute = media(FileKind::audio, 60);
    // Bytes for each second of sound, so a minute of m4a comes to 60 * 20000 = 1,200,000.
    const QList<std::pair<AudioConvertFormat, qint64>> rates{{AudioConvertFormat::m4a, 20000},
                                                             {AudioConvertFormat::mp3, 24000},
                                                             {AudioConvertFormat::wav, 176400},
                                                             {AudioConvertFormat::aiff, 176400}};
    // Each format is tried with all presets: the preset must not change the estimate, not even for
    // MP3.
    for (const auto &[format, rate] : rates)
        for (const Mp3Preset preset : Mp3Presets::all())
            EXPECT_EQ(AudioConvertStage::estimate(minute, {format, preset}), 60 * rate);
    // 0.00001 s at 20000 bytes a second is 0.2 bytes. A known length above zero gives at least 1,
    // so that it is not mistaken for nothing.
    EXPECT_EQ(AudioConvertStage::estimate(media(FileKind::audio, 0.00001), {}), 1);
    // Default options use the m4a rate, and a video is estimated by its length just as an audio
    // file is.
    EXPECT_EQ(AudioConvertStage::estimate(media(FileKind::video, 60), {}), 60 * 20000);
    EXPECT_EQ(AudioConvertStage::estimate(media(FileKind::audio, std::nullopt), {}), std::nullopt);
    // A length of zero counts as unknown, the same as no length, and gives no estimate rather than
    // 0.
    EXPECT_EQ(AudioConvertStage::estimate(media(FileKind::audio, 0), {}), std::nullopt);
    EXPECT_EQ(AudioConvertStage::estimate(media(FileKind::pdf, std::nullopt), {}), std::nullopt);
}

// One length and format with the size it should give; an expected nullopt means that there is no
// estimate.
struct EstimateCase {
    const char *name;
    std::optional<double> seconds;
    AudioConvertFormat format;
    std::optional<qint64> expected;
};

class AudioConvertEstimateEdges : public ::testing::TestWithParam<EstimateCase> {};

TEST_P(AudioConvertEstimateEdges, FollowsTheLengthToTheLimits)
{
    const EstimateCase &c = GetParam();
    // The preset can be fixed because the test above shows that it has no effect on the result.
    EXPECT_EQ(AudioConvertStage::estimate(media(FileKind::audio, c.seconds), {c.format, Mp3Preset::cbr320}), c.expected);
}

// The ceiling for a single estimate and for the total alike.
constexpr qint64 largest = std::numeric_limits<qint64>::max();

// 1.99999 s * 20000 is 39999.8 and is cut to 39999, not rounded. A day of WAV is 15,240,960,000
// bytes, too much for 32 bits, so the row widens to qint64 before it multiplies. 1e17 s at 176400
// bytes a second is about 1.8e22, far above the 64-bit limit of about 9.2e18, so the limit itself
// is expected.
INSTANTIATE_TEST_SUITE_P(
    Lengths, AudioConvertEstimateEdges,
    ::testing::Values(
        EstimateCase{"fractionTruncates", 1.99999, AudioConvertFormat::m4a, 39999},
        EstimateCase{"tinyIsOneByte", 1e-9, AudioConvertFormat::wav, 1},
        EstimateCase{"negativeIsUnknown", -5, AudioConvertFormat::m4a, std::nullopt},
        EstimateCase{"notANumberIsUnknown", std::numeric_limits<double>::quiet_NaN(), AudioConvertFormat::mp3, std::nullopt},
        EstimateCase{"aDayOfWav", 86400, AudioConvertFormat::wav, qint64(86400) * 176400},
        // Mended: lengths whose size leaves the 64-bit range hold at the largest size instead of wrapping
        // (or, for an endless one, leaving the total "Estimating…" for ever).
        EstimateCase{"hugeHoldsAtTheLargest", 1e17, AudioConvertFormat::aiff, largest},
        EstimateCase{"largestDoubleHolds", std::numeric_limits<double>::max(), AudioConvertFormat::m4a, largest},
        EstimateCase{"endlessHolds", std::numeric_limits<double>::infinity(), AudioConvertFormat::mp3, largest}),
    [](const ::testing::TestParamInfo<EstimateCase> &info) { return std::string(info.param.name); });

TEST(AudioConvertEstimate, AnEndlessFileKeepsTheTotalKnownAndSaturated)
{
    const QList<FileItem> files{media(FileKind::audio, 60), media(FileKind::audio, std::numeric_limits<double>::infinity())};
    // The endless file already stands at the limit, so adding the minute's 1,200,000 bytes would
    // overflow; the sum has to stop at the limit as well.
    EXPECT_EQ(AudioConvertStage::total(files, {}), largest);
}

TEST(AudioConvertEstimate, TheTotalWaitsForLengthsButNotForFilesThatNeverGetOne)
{
    const QList<FileItem> two{media(FileKind::audio, 60), media(FileKind::audio, 60)};
    EXPECT_EQ(AudioConvertStage::total(two, {}), 2 * 60 * 20000);
    // A PDF never gets a length, so it adds nothing and does not hold the total back.
    EXPECT_EQ(AudioConvertStage::total(two + QList{media(FileKind::pdf, std::nullopt)}, {}), 2 * 60 * 20000);
    // One audio file still without a length makes the whole total unknown, rather than a sum of
    // the files known so far.
    EXPECT_EQ(AudioConvertStage::total(two + QList{media(FileKind::audio, std::nullopt)}, {}), std::nullopt);
    // An empty list has nothing to wait for, so its total is 0 and not unknown.
    EXPECT_EQ(AudioConvertStage::total({}, {}), 0);
    EXPECT_EQ(AudioTexts::convertTitle({two.first()}), QStringLiteral("Convert"));
    // The title counts the files in the list, the PDF included, which makes 3. With a single file
    // it gives no number.
    EXPECT_EQ(AudioTexts::convertTitle(two + QList{media(FileKind::pdf, std::nullopt)}), QStringLiteral("Convert 3 audio files"));
}

TEST(AudioTrimTexts, TheFigureSaysWhatIsKept)
{
    TrimOptions options;
    options.segments = {TrimSegment{QUuid::createUuid(), 10, 40}};
    // Keeping 10 to 40 leaves 30 s, shown as 0:30, and the full 95 s are 1:35.
    EXPECT_EQ(AudioTexts::trimFigure(95, options), (FigureText{QStringLiteral("0:30"), QStringLiteral("from 1:35")}));
    EXPECT_EQ(AudioTexts::trimDetail(95, options, AudioTrimFormat::mp3), QStringLiteral("to 0:30 · MP3"));
    options.mode = TrimMode::remove;
    // The same segment now marks what goes: 95 - 30 = 65 s, shown as 1:05.
    EXPECT_EQ(AudioTexts::trimFigure(95, options), (FigureText{QStringLiteral("1:05"), QStringLiteral("from 1:35")}));
    // Removing 0 to 95 leaves nothing of the file, so the caption asks for a part to be marked
    // instead of giving a length.
    options.segments = {TrimSegment{QUuid::createUuid(), 0, 95}};
    EXPECT_EQ(AudioTexts::trimFigure(95, options).caption, QStringLiteral("Mark the part on the waveform"));
    // A length of 0 with default options must also give the prompt, with 0:00 as the figure.
    EXPECT_EQ(AudioTexts::trimFigure(0, TrimOptions()), (FigureText{QStringLiteral("0:00"), QStringLiteral("Mark the part on the waveform")}));
}

class SlotDropFilter : public TestSandbox {};

TEST_F(SlotDropFilter, TakesLocalRegularFilesOfItsKindInTheirOrder)
{
    const QString second = path(QStringLiteral("second.mp4"));
    // A real second copy, since the filter turns down paths where no file exists and the order can
    // be tested only with two different files.
    ASSERT_TRUE(QFile::copy(MediaFixtures::h264WithAudio(), second));
    const QUrl video = QUrl::fromLocalFile(MediaFixtures::h264WithAudio());
    const QUrl other = QUrl::fromLocalFile(second);
    const QUrl pdf = QUrl::fromLocalFile(path(QStringLiteral("paper.pdf")));
    // Creates an empty file, so that the PDF is turned down for its kind and not because it is
    // missing.
    QFile(pdf.toLocalFile()).open(QIODevice::WriteOnly);
    // A folder with a video's ending: the name alone must not be enough.
    QDir().mkpath(path(QStringLiteral("clips.mp4")));
    const QUrl folder = QUrl::fromLocalFile(path(QStringLiteral("clips.mp4")));
    const QUrl gone = QUrl::fromLocalFile(path(QStringLiteral("gone.mp4")));
    const QUrl remote(QStringLiteral("https://example.com/clip.mp4"));

    // The copy was dropped first and stays first; the PDF between the two is left out without
    // disturbing the order.
    EXPECT_EQ(FileSlot::accepted({other, pdf, video}, FileKind::video), (QList<QUrl>{other, video}));
    EXPECT_TRUE(FileSlot::accepted({pdf}, FileKind::video).isEmpty());
    EXPECT_TRUE(FileSlot::accepted({folder, gone, remote}, FileKind::video).isEmpty());
    // The video has a sound track, yet an audio slot does not take it: the file's kind decides,
    // not what is in it.
    EXPECT_EQ(FileSlot::accepted({video, QUrl::fromLocalFile(MediaFixtures::sineWav())}, FileKind::audio),
              (QList<QUrl>{QUrl::fromLocalFile(MediaFixtures::sineWav())}));
}

} // namespace
