// The video screens' texts and rules as pure functions: tables of the cases the screens rely on.

#include "UI/Components/LabeledSlider.h"
#include "UI/Stage/StageRules.h"
#include "UI/Video/CompressBatchStrip.h"
#include "UI/Video/CompressStage.h"
#include "UI/Video/CompressStrip.h"
#include "UI/Video/VideoConvertStage.h"
#include "UI/Video/VideoTexts.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// A file described by its arguments alone; the path is a placeholder. No `seconds` stands for a
// file whose length is not known yet. Each call makes a new id, so two calls give two different
// files despite the shared path.
FileItem video(qint64 bytes, std::optional<double> seconds)
{
    FileItem file(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/in/clip.mp4")), FileKind::video, bytes);
    file.durationSeconds = seconds;
    return file;
}

// A batch entry whose source is 1000 bytes long, which the size figures below count on. Leaving
// out `eta` stands for a job that has no estimate yet.
JobRunner::Item item(JobState state, std::optional<double> seconds, std::optional<double> eta = std::nullopt)
{
    return JobRunner::Item{QUuid::createUuid(), video(1000, seconds), std::move(state), eta, std::nullopt};
}

TEST(CompressRules, PercentIsTheWholeSavingOrADash)
{
    // 800 to 700 saves 12.5 percent and shows 13, so halves round up. A file that grew shows 0%
    // rather than a negative saving, and a source of 0 bytes gives the dash, since there is
    // nothing to divide by.
    const struct {
        qint64 before, after;
        const char *text;
    } cases[] = {{1000, 250, "75%"}, {1000, 1000, "0%"}, {1000, 500, "50%"}, {1000, 1200, "0%"}, {0, 10, "—"}, {800, 700, "13%"}};
    for (const auto &c : cases)
        EXPECT_EQ(CompressStage::percent(c.before, c.after), QString::fromUtf8(c.text)) << c.before << " " << c.after;
}

TEST(CompressRules, TimeLeftMeasuresThePaceOnTheFirstRunningItem)
{
    // 30 s left on a 60-s source at half way: one second of work per second of video; 180 s still pending.
    const QList<JobRunner::Item> batch{item(JobState::running(0.5), 60, 30), item(JobState::pending(), 60),
                                       item(JobState::pending(), 120), item(JobState::pending(), std::nullopt)};
    // Half of 60 s is left to encode and takes 30 s, so the pace is 1. The pending 60 s and 120 s
    // add 180, which makes 210. The pending file without a length adds nothing and does not void
    // the result.
    EXPECT_DOUBLE_EQ(*CompressStage::timeLeft(batch), 210);

    // The four cases below each lack one thing the pace is worked out from, and the answer is then
    // no value rather than zero.
    EXPECT_EQ(CompressStage::timeLeft({item(JobState::running(0), 60, 30)}), std::nullopt) << "no progress yet";
    EXPECT_EQ(CompressStage::timeLeft({item(JobState::running(0.5), 60)}), std::nullopt) << "no estimate yet";
    EXPECT_EQ(CompressStage::timeLeft({item(JobState::running(0.5), std::nullopt, 30)}), std::nullopt) << "no length";
    EXPECT_EQ(CompressStage::timeLeft({item(JobState::pending(), 60)}), std::nullopt) << "nothing running";
}

TEST(CompressRules, FiguresWhileRunningShowTheBatchsTimeLeftOnThisComputer)
{
    BatchView batch;
    batch.isRunning = true;
    batch.items = {item(JobState::running(0.5), 60, 30), item(JobState::pending(), 60), item(JobState::pending(), 120)};
    QList<QueueRow> rows;
    // The rows mirror the batch and carry no size estimate, which sets up the fallback checked
    // below.
    for (const JobRunner::Item &i : batch.items)
        rows << QueueRow{i.source, i.state, std::nullopt};
    const QList<QueueFigure> figures = CompressStage::figures(rows, batch);
    // Stops the test here if the count is off, since the lines below index into the list.
    ASSERT_EQ(figures.size(), 4);
    EXPECT_EQ(figures[1].label, QStringLiteral("After (estimated)"));
    // Three sources of 1000 bytes make 3000, shown as 3 KB, so a KB is 1000 bytes here.
    EXPECT_EQ(figures[1].value, QStringLiteral("~3 KB")) << "files without an estimate count their own size";
    EXPECT_EQ(figures[3].label, QStringLiteral("Time left"));
    // 30 s for the running file plus 60 s and 120 s for the pending ones is 210 s, or 3:30.
    EXPECT_EQ(figures[3].value, QStringLiteral("~3:30"));
    EXPECT_EQ(figures[3].note, QStringLiteral("on this computer"));
}

TEST(CompressRules, OverHintNamesTheSmallestDestinationThatFits)
{
    // The limit itself still fits: 16,000,000 bytes name WhatsApp, and one byte more moves on to
    // the next larger destination. Past the largest one no name is left, and the hint is to trim.
    const struct {
        qint64 predicted;
        const char *hint;
    } cases[] = {{16'000'000, "try WhatsApp"}, {16'000'001, "try Email"}, {12'000'000, "try WhatsApp"},
                 {9'000'000, "try Discord"},   {26'000'000, "trim it first"}};
    for (const auto &c : cases)
        EXPECT_EQ(CompressStrip::overHint(c.predicted), QString::fromUtf8(c.hint)) << c.predicted;
    EXPECT_EQ(CompressStrip::heading(9'000'000, std::nullopt), QStringLiteral("Heading for ~9 MB"));
    EXPECT_EQ(CompressStrip::heading(9'000'000, 10'000'000), QStringLiteral("Heading for ~9 MB of 10 MB"));
}

TEST(CompressRules, ShortPathAndBatchTiles)
{
    // The home folder is taken from the system, so the first case holds on any machine. It also
    // covers the trailing slash, which must not show.
    const QString home = QDir::homePath();
    EXPECT_EQ(CompressBatchStrip::shortPath(QUrl::fromLocalFile(home + QStringLiteral("/Downloads/Pellovane/2025-03-01/"))),
              QStringLiteral("Downloads/Pellovane/2025-03-01"));
    EXPECT_EQ(CompressBatchStrip::shortPath(QUrl::fromLocalFile(QStringLiteral("/mnt/x/Downloads/Pellovane/a"))),
              QStringLiteral("Downloads/Pellovane/a"));
    // An empty URL gives the default folder's text instead of an empty string.
    EXPECT_EQ(CompressBatchStrip::shortPath(QUrl()), QStringLiteral("Downloads/Pellovane"));

    QStringList running;
    for (const PresetTile &tile : CompressBatchStrip::tiles(true))
        running << tile.detail;
    // With `true` the list is exactly these three size limits, in this order; with `false` it ends
    // in a tile without a limit.
    EXPECT_EQ(running, (QStringList{"16 MB each", "10 MB each", "25 MB each"}));
    EXPECT_EQ(CompressBatchStrip::tiles(false).last().detail, QStringLiteral("Any size"));
}

TEST(VideoTexts, PluralAndTotalEstimate)
{
    const QList<FileItem> one{video(10, 1)};
    const QList<FileItem> three{video(10, 1), video(20, std::nullopt), video(30, 3)};
    // The count appears from two files up; for one file, and for none, the verb stands alone.
    EXPECT_EQ(VideoTexts::plural(one, QStringLiteral("Convert"), FileKind::video), QStringLiteral("Convert"));
    EXPECT_EQ(VideoTexts::plural(three, QStringLiteral("Mute"), FileKind::video), QStringLiteral("Mute 3 videos"));
    EXPECT_EQ(VideoTexts::plural({}, QStringLiteral("Mute"), FileKind::video), QStringLiteral("Mute"));

    const auto size = [](const FileItem &f) -> std::optional<qint64> { return f.byteSize; };
    // Stands in for an estimate that needs the length: it has no answer for the second of the
    // three files.
    const auto probed = [](const FileItem &f) -> std::optional<qint64> {
        return f.durationSeconds ? std::optional(f.byteSize) : std::nullopt;
    };
    EXPECT_EQ(VideoTexts::totalEstimate(three, size), 60);
    // One file without an estimate voids the whole total, because 10 + 30 alone would understate
    // it. An empty list has no such file and sums to 0.
    EXPECT_EQ(VideoTexts::totalEstimate(three, probed), std::nullopt);
    EXPECT_EQ(VideoTexts::totalEstimate({}, probed), 0);
}

TEST(VideoTexts, ConvertHasNoEstimateUntilTheLengthIsKnown)
{
    ConvertVideoOptions options;
    EXPECT_EQ(VideoConvertStage::estimate(video(5'000'000, std::nullopt), options), std::nullopt);
    // Checks just that there is an estimate, so the test does not pin down its size.
    EXPECT_GT(*VideoConvertStage::estimate(video(5'000'000, 10), options), 0);
    options.codec = ConvertCodec::sameAsSource;
    // Keeping the source's codec needs no length: the estimate is the file's own size. ProRes,
    // below, has no estimate even when the length is known.
    EXPECT_EQ(VideoConvertStage::estimate(video(5'000'000, std::nullopt), options), 5'000'000);
    options.codec = ConvertCodec::proRes422;
    EXPECT_EQ(VideoConvertStage::estimate(video(5'000'000, 10), options), std::nullopt);
    EXPECT_EQ(VideoTexts::convertDetail(options), QStringLiteral("to MOV · ProRes 422"));
}

TEST(VideoTexts, SpeedTitlesFiguresAndPitch)
{
    SpeedOptions options;
    options.preset = SpeedPreset::custom;
    // The boundary case: a factor of exactly 1 is worded as speeding up, and 0.45 as slowing down.
    options.customFactor = 1.0;
    EXPECT_EQ(VideoTexts::speedTitle({}, options), QStringLiteral("Change speed"));
    EXPECT_EQ(VideoTexts::speedWorkingTitle(options), QStringLiteral("Speeding up to 1×"));
    options.customFactor = 0.45;
    EXPECT_EQ(VideoTexts::speedWorkingTitle(options), QStringLiteral("Slowing down to 0.45×"));
    EXPECT_TRUE(VideoTexts::pitchNote(options).startsWith(QStringLiteral("At this speed the pitch follows")));
    options.preset = SpeedPreset::double_;
    // One file shows its new length, 60 s / 2 = 0:30. With two files the figure is the factor
    // instead.
    EXPECT_EQ(VideoTexts::speedFigure({video(10, 60)}, options), (FigureText{"0:30", QStringLiteral("from 1:00 · pitch kept")}));
    EXPECT_EQ(VideoTexts::speedFigure({video(10, 60), video(10, 60)}, options), (FigureText{"2×", QStringLiteral("Pitch kept")}));
    options.preset = SpeedPreset::quadruple;
    // The same clip as above at a higher factor: the pitch is kept at double speed but follows at
    // quadruple.
    EXPECT_EQ(VideoTexts::speedFigure({video(10, 60)}, options).caption, QStringLiteral("from 1:00 · pitch follows"));
}

TEST(VideoTexts, MergeFigures)
{
    EXPECT_EQ(VideoTexts::mergeFigure({video(1, 2)}, std::nullopt), (FigureText{"1 clip", QStringLiteral("Add another video to merge")}));
    // Two clips of unknown length still count as a merge, with a total of 0:00, while the detail
    // text is left out. The "1 video" is the result, not the number of clips.
    EXPECT_EQ(VideoTexts::mergeFigure({video(1, std::nullopt), video(1, std::nullopt)}, std::nullopt),
              (FigureText{"0:00", QStringLiteral("1 video")}));
    EXPECT_EQ(VideoTexts::mergeDetail({video(1, std::nullopt), video(1, std::nullopt)}), std::nullopt);
    // 2 s + 3 s = 0:05, and the picture size joins the caption once it is given.
    EXPECT_EQ(VideoTexts::mergeFigure({video(1, 2), video(1, 3)}, QSizeF(1080, 1920)),
              (FigureText{"0:05", QStringLiteral("1080 × 1920 · 1 video")}));
    EXPECT_EQ(VideoTexts::mergeTitle({video(1, 2), video(1, 3)}), QStringLiteral("Merge 2 videos"));
}

// A set of frame options and the tile that must light up for it.
struct PresetCase {
    FrameSelection selection;
    double interval;
    int count;
    VideoTexts::FramePreset preset;
};

class FramePresets : public ::testing::TestWithParam<PresetCase> {};

// Checks both directions: options to tile, then tile to options and back to the same tile.
TEST_P(FramePresets, OptionsMatchTheirTileAndTheTileSetsThem)
{
    const PresetCase &c = GetParam();
    ExtractFramesOptions options;
    options.selection = c.selection;
    options.intervalSeconds = c.interval;
    options.frameCount = c.count;
    EXPECT_EQ(VideoTexts::framePreset(options), c.preset);
    ExtractFramesOptions other;
    other.format = FrameImageFormat::jpeg;
    // Starts from the opposite selection, so the preset has to change it and cannot pass by
    // leaving it alone.
    other.selection = c.selection == FrameSelection::count ? FrameSelection::interval : FrameSelection::count;
    const QList<ExtractFramesOptions> steps = VideoTexts::applyFramePreset(other, c.preset);
    ASSERT_EQ(steps.size(), 2);
    EXPECT_EQ(steps[0].selection, steps[1].selection) << "the selection first";
    EXPECT_EQ(steps[1].format, FrameImageFormat::jpeg) << "the format stays";
    // Custom stands for whatever no other tile matches, so there is no round trip to check; the
    // interval it sets is checked instead.
    if (c.preset != VideoTexts::FramePreset::custom)
        EXPECT_EQ(VideoTexts::framePreset(steps[1]), c.preset);
    else
        EXPECT_EQ(steps[1].intervalSeconds, 5.0);
}

// The field the selection does not use must not matter: the dozen tile matches although its
// interval is 2. The last two rows change the used value, to 2 s and to 7 images, and fall to
// custom.
INSTANTIATE_TEST_SUITE_P(Tiles, FramePresets,
                         ::testing::Values(PresetCase{FrameSelection::interval, 1, 12, VideoTexts::FramePreset::everySecond},
                                           PresetCase{FrameSelection::count, 2, 12, VideoTexts::FramePreset::dozen},
                                           PresetCase{FrameSelection::count, 1, 1, VideoTexts::FramePreset::thumbnail},
                                           PresetCase{FrameSelection::interval, 2, 12, VideoTexts::FramePreset::custom},
                                           PresetCase{FrameSelection::count, 1, 7, VideoTexts::FramePreset::custom}));

TEST(VideoTexts, FrameTotalsCountAnUnprobedFileAsOne)
{
    ExtractFramesOptions options; // every 1 s
    EXPECT_EQ(VideoTexts::frameTotal({video(1, std::nullopt)}, options), 1);
    options.selection = FrameSelection::count;
    // One image in total needs the singular in both texts.
    options.frameCount = 1;
    EXPECT_EQ(VideoTexts::framesFigure({video(1, 10)}, options).value, QStringLiteral("1 image"));
    EXPECT_EQ(VideoTexts::framesDetail({video(1, 10)}, options), QStringLiteral("1 PNG image"));
}

TEST(VideoTexts, CountNote)
{
    ExtractFramesOptions options;
    options.intervalSeconds = 2;
    // 60 s at one frame every 2 s gives 30.
    EXPECT_EQ(VideoTexts::countNote({video(1, 60)}, options), QStringLiteral("About 30 frames."));
    // The file without a length is passed over, and the note is worked out from the 60 s one. A
    // length of 0, below, is treated like a missing one.
    EXPECT_EQ(VideoTexts::countNote({video(1, std::nullopt), video(1, 60)}, options),
              QStringLiteral("About 30 frames from the first video."));
    EXPECT_EQ(VideoTexts::countNote({video(1, std::nullopt), video(1, 0)}, options), std::nullopt);
    EXPECT_EQ(VideoTexts::countNote({}, options), std::nullopt);
    options.intervalSeconds = 0.5;
    // 1000 s / 0.5 s is exactly 2000, so reaching the cap is enough for this note.
    EXPECT_EQ(VideoTexts::countNote({video(1, 1000)}, options), QStringLiteral("That's a lot of frames — capped at 2000."));
    options.selection = FrameSelection::count;
    options.frameCount = 1;
    EXPECT_EQ(VideoTexts::countNote({video(1, 10)}, options), QStringLiteral("About 1 frame."));
    EXPECT_EQ(VideoTexts::intervalText(0.5), QStringLiteral("0.5s"));
    EXPECT_EQ(VideoTexts::intervalText(2), QStringLiteral("2s"));
    EXPECT_EQ(VideoTexts::intervalText(2.5), QStringLiteral("2.5s"));
    EXPECT_EQ(VideoTexts::qualityText(0.85), QStringLiteral("85%"));
    EXPECT_EQ(VideoTexts::qualityText(0.5), QStringLiteral("50%"));
    // Cut off, not rounded: 84.99 percent stays 84.
    EXPECT_EQ(VideoTexts::qualityText(0.8499), QStringLiteral("84%"));
}

// One slider range with its last position, and one position with the value it must stand for. No
// `step` means a continuous slider.
struct SliderCase {
    double minimum, maximum;
    std::optional<double> step;
    int lastPosition;
    int position;
    double value;
};

class SliderSteps : public ::testing::TestWithParam<SliderCase> {};

// The value is the minimum plus position times step: from 0.5 in steps of 0.5, position 3 is 2.0,
// and 30 is reached at (30 - 0.5) / 0.5 = 59. The way back has to round, because (0.85 - 0.5) /
// 0.05 can come out a hair under 7 in floating point.
TEST_P(SliderSteps, PositionsMapToStepsFromTheLowerBound)
{
    const SliderCase &c = GetParam();
    EXPECT_EQ(LabeledSlider::lastPosition(c.minimum, c.maximum, c.step), c.lastPosition);
    EXPECT_DOUBLE_EQ(LabeledSlider::valueAt(c.position, c.minimum, c.maximum, c.step), c.value);
    EXPECT_EQ(LabeledSlider::positionOf(c.value, c.minimum, c.maximum, c.step), c.position);
}

// A range without a step is divided into 1000 positions. The frame count and continuous rows test
// the last position, which must give the maximum itself.
INSTANTIATE_TEST_SUITE_P(Ranges, SliderSteps,
                         ::testing::Values(SliderCase{0.5, 30, 0.5, 59, 3, 2.0},        // interval
                                           SliderCase{0.5, 1.0, 0.05, 10, 7, 0.85},     // JPEG quality
                                           SliderCase{0.25, 4.0, 0.05, 75, 4, 0.45},    // custom speed
                                           SliderCase{1, 100, 1, 99, 99, 100},          // frame count
                                           SliderCase{0.1, 1.0, std::nullopt, 1000, 1000, 1.0}, // continuous
                                           SliderCase{240, 1280, 20, 52, 4, 320}));     // GIF width

TEST(LabeledSliderRules, WholePartRoundsAwayFloatNoiseOnly)
{
    EXPECT_EQ(LabeledSlider::wholePart(0.85 * 100), 85);
    // 55.5 gives 55 and 84.99 gives 84, so a real fraction is dropped, while a product meant to be
    // 85 must not slip to 84. NaN needs its own answer, as converting it to an integer is
    // undefined in C++.
    EXPECT_EQ(LabeledSlider::wholePart(0.555 * 100), 55);
    EXPECT_EQ(LabeledSlider::wholePart(84.99), 84);
    EXPECT_EQ(LabeledSlider::wholePart(std::nan("")), 0);
}

} // namespace
