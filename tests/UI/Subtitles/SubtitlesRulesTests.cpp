// The subtitle editor's pure rules: short times, the time field's arithmetic, caption sizes and the strip's
// titles.

#include "UI/Subtitles/CaptionOverlay.h"
#include "UI/Subtitles/SubtitlePreview.h"
#include "UI/Subtitles/SubtitlesTexts.h"
#include "UI/Subtitles/TimeStepperField.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Checks the subtitle editor's text and number rules by calling them directly, with no main window
// and no speech engine. Two parameterized suites each pair a case struct with a table of inputs
// and expected results, so a new edge case is one more table row. The other tests call helpers on
// fixed values, apart from one that builds real time fields and commits through a segment's
// signal. The tests share no fixture, but the titles test sets the process-wide default locale.
struct TimecodeCase {
    double seconds;
    const char *expected;
};

class ShortTimecode : public ::testing::TestWithParam<TimecodeCase> {};

TEST_P(ShortTimecode, RoundsToTenthsWithoutHours)
{
    EXPECT_EQ(SubtitlesTexts::shortTimecode(GetParam().seconds), QString::fromUtf8(GetParam().expected));
}

// Rounding has to happen before the split into minutes and seconds: 59.96 becomes 60.0 and carries
// to "1:00.0", not "0:60.0". Halves go up (5.25 gives 5.3), and minutes run past 59, as 3725.44 is
// 62 minutes and 5.44 seconds. Negative, infinite and NaN times all show as zero.
INSTANTIATE_TEST_SUITE_P(Table, ShortTimecode,
                         ::testing::Values(TimecodeCase{0, "0:00.0"}, TimecodeCase{0.04, "0:00.0"},
                                           TimecodeCase{0.05, "0:00.1"}, TimecodeCase{5.25, "0:05.3"},
                                           TimecodeCase{59.96, "1:00.0"}, TimecodeCase{3599.95, "60:00.0"},
                                           TimecodeCase{3725.44, "62:05.4"}, TimecodeCase{-3, "0:00.0"},
                                           TimecodeCase{std::numeric_limits<double>::infinity(), "0:00.0"},
                                           TimecodeCase{std::nan(""), "0:00.0"}));

struct SegmentCase {
    const char *typed;
    // The number held before typing, which stays when the typed text gives no usable one.
    int value;
    int maxValue;
    int expected;
};

class SegmentCommit : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(SegmentCommit, KeepsDigitsAndHoldsToRange)
{
    const SegmentCase c = GetParam();
    EXPECT_EQ(TimeSegment::parse(QString::fromUtf8(c.typed), c.value, c.maxValue), c.expected);
}

// Non-digits are dropped before reading, so "1:3" becomes 13, and a number over the maximum is
// held to it. Text without ASCII digits keeps the old value, and the Arabic-Indic three counts as
// such text. A number too large for an integer also keeps the old value (4) instead of going to
// 59.
INSTANTIATE_TEST_SUITE_P(Table, SegmentCommit,
                         ::testing::Values(SegmentCase{"7", 3, 59, 7}, SegmentCase{"75", 3, 59, 59},
                                           SegmentCase{"1:3", 3, 59, 13}, SegmentCase{"abc", 12, 59, 12},
                                           SegmentCase{"", 12, 59, 12}, SegmentCase{"٣", 12, 59, 12},
                                           SegmentCase{"99999999999999999999999", 4, 59, 4},
                                           SegmentCase{"2", 0, 1, 1}));

TEST(TimeStepperField, ShowsHoursOnlyFromAnHourAndRoundsHalvesUp)
{
    EXPECT_FALSE(TimeStepperField::showsHours(3599));
    EXPECT_TRUE(TimeStepperField::showsHours(3600));
    EXPECT_EQ(TimeStepperField::total(65.5), 66);
    EXPECT_EQ(TimeSegment::formatted(7), QStringLiteral("07"));
    // Two digits is a minimum width: 7 is padded, 123 is not cut.
    EXPECT_EQ(TimeSegment::formatted(123), QStringLiteral("123"));
    EXPECT_EQ(TimeStepperField::clamped(-4, 600), 0);
    // NaN compares false with everything, so it needs its own path to 0.
    EXPECT_EQ(TimeStepperField::clamped(std::nan(""), 600), 0);
    EXPECT_EQ(TimeStepperField::clamped(3540, 600), 600);
    EXPECT_EQ(TimeStepperField::clamped(5, 0), 0);
}

TEST(TimeStepperField, WidgetShowsTheRoundedTimeAndCommitsClamped)
{
    std::optional<double> jumped;
    // The time rounds to 66 seconds, shown as 01 and 06. The 600-second limit is under an hour, so
    // no hours segment is made.
    TimeStepperField field(65.5, 600, [&](double s) { jumped = s; });
    EXPECT_EQ(field.hours(), nullptr);
    EXPECT_EQ(field.minutes()->text(), QStringLiteral("01"));
    EXPECT_EQ(field.secondsSegment()->text(), QStringLiteral("06"));
    // Setting the text commits nothing by itself; the emitted returnPressed does.
    field.minutes()->setText(QStringLiteral("59"));
    Q_EMIT field.minutes()->returnPressed();
    ASSERT_TRUE(jumped);
    EXPECT_EQ(*jumped, 600); // 59:06 is past the clip: its end
    // The step starts from the clamped 600, not from the 3546 that was typed.
    field.step(-1);
    EXPECT_EQ(*jumped, 599);

    // The limit decides whether hours show, not the time, which is 0 here.
    TimeStepperField hour(0, 3600, {});
    ASSERT_NE(hour.hours(), nullptr);
    EXPECT_EQ(hour.hours()->toolTip(), QStringLiteral("0–1"));
}

TEST(CaptionSizes, FollowTheShownHeightWithAFloor)
{
    EXPECT_EQ(CaptionFontSizes::points(CaptionFontSize::small, 720), 32);
    EXPECT_EQ(CaptionFontSizes::points(CaptionFontSize::medium, 720), 43);
    EXPECT_EQ(CaptionFontSizes::points(CaptionFontSize::large, 720), 56);
    // Scaling 32 points at 720 down to a height of 200 would give about 9, so 14 is the floor.
    EXPECT_EQ(CaptionFontSizes::points(CaptionFontSize::small, 200), 14);
}

TEST(CaptionOverlay, PlacesTheCaptionAtTheEdgeMargin)
{
    const QRectF picture(0, 0, 1000, 500);
    // The caption is centred across the picture and keeps 30 units from the edge: it spans 430 to
    // 470 here, and starts at 30 when placed on top.
    const QRectF bottom = CaptionOverlay::placement(picture, QSizeF(200, 40), CaptionPosition::bottom);
    EXPECT_DOUBLE_EQ(bottom.bottom(), 470);
    EXPECT_DOUBLE_EQ(bottom.center().x(), 500);
    const QRectF top = CaptionOverlay::placement(picture, QSizeF(200, 40), CaptionPosition::top);
    EXPECT_DOUBLE_EQ(top.top(), 30);
}

TEST(SubtitlePreview, ActiveCaptionRunsFromStartUpToEnd)
{
    // The second caption lies inside the first, so at 1.9 the first still runs although the second
    // is over.
    const QList<Caption> captions{{QUuid::createUuid(), 1, 2, "a"}, {QUuid::createUuid(), 1.5, 1.8, "b"},
                                  {QUuid::createUuid(), 3, 4, "c"}};
    EXPECT_FALSE(SubtitlePreview::activeCaption(captions, 0.5));
    // The start belongs to the caption; the end, checked at 4 below, does not.
    EXPECT_EQ(SubtitlePreview::activeCaption(captions, 1)->text, "a");
    EXPECT_FALSE(SubtitlePreview::activeCaption(captions, 1.9)); // the later overlapping caption has ended
    EXPECT_FALSE(SubtitlePreview::activeCaption(captions, 4));
    EXPECT_EQ(SubtitlePreview::activeCaption(captions, 3)->text, "c");
    EXPECT_FALSE(SubtitlePreview::activeCaption({}, 3));
}

TEST(SubtitlesTexts, SummariesAndStripTitles)
{
    using SubtitlesTexts::captionSummary;
    EXPECT_EQ(captionSummary(SubtitlesPhase::ready(), 1, std::nullopt), QStringLiteral("1 line"));
    EXPECT_EQ(captionSummary(SubtitlesPhase::ready(), 12, QStringLiteral("English")), QStringLiteral("12 lines · English"));
    // The line count is left out while transcribing.
    EXPECT_EQ(captionSummary(SubtitlesPhase::transcribing(0.5), 12, QStringLiteral("English")), QStringLiteral("English"));
    // The percentage is cut, not rounded, so 0.999 does not show as 100%.
    EXPECT_EQ(SubtitlesTexts::transcribingPercent(0.427), QStringLiteral("42%"));
    EXPECT_EQ(SubtitlesTexts::transcribingPercent(0.999), QStringLiteral("99%"));
    // The comma in "1,200" comes from the default locale, so it is fixed before the counts are
    // formatted.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(SubtitlesTexts::positionText(3, 1200, std::nullopt), QStringLiteral("Caption 3 of 1,200"));
    EXPECT_EQ(SubtitlesTexts::positionText(std::nullopt, 1, std::nullopt), QStringLiteral("1 caption"));
    EXPECT_EQ(SubtitlesTexts::positionText(std::nullopt, 0, QStringLiteral("English")), QStringLiteral("0 captions · English"));
    EXPECT_EQ(SubtitlesTexts::captionCountTitle(1), QStringLiteral("1 caption"));
    EXPECT_EQ(SubtitlesTexts::captionCountTitle(0), QStringLiteral("0 captions"));

    // Relies on the order of the common languages: detection first, English second.
    const TranscriptionLanguage detect = TranscriptionLanguage::common().first();
    EXPECT_EQ(SubtitlesTexts::languageTitle(detect, std::nullopt), QStringLiteral("Detect"));
    EXPECT_EQ(SubtitlesTexts::languageTitle(detect, QStringLiteral("English")), QStringLiteral("Detect · English"));
    EXPECT_EQ(SubtitlesTexts::languageTitle(TranscriptionLanguage::common().at(1), std::nullopt), QStringLiteral("English"));
    EXPECT_EQ(SubtitlesTexts::styleTitle(SubtitleStyle{}), QStringLiteral("Medium, bottom"));
    // While the engine is preparing, the phase decides the title and the chosen output does not
    // show.
    EXPECT_EQ(SubtitlesTexts::mainTitle(SubtitlesPhase::preparing(), SubtitleOutput::srt), QStringLiteral("Listening…"));
    EXPECT_EQ(SubtitlesTexts::mainTitle(SubtitlesPhase::ready(), SubtitleOutput::burnIn), QStringLiteral("Add subtitles"));
    EXPECT_EQ(SubtitlesTexts::mainTitle(SubtitlesPhase::ready(), SubtitleOutput::srt), QStringLiteral("Save SRT"));
    EXPECT_EQ(SubtitlesTexts::mainTitle(SubtitlesPhase::empty(), SubtitleOutput::vtt), QStringLiteral("Save VTT"));
    EXPECT_EQ(SubtitlesTexts::outputLabel(SubtitleOutput::burnIn, false), QStringLiteral("Burn into video"));
    EXPECT_EQ(SubtitlesTexts::outputLabel(SubtitleOutput::burnIn, true), QStringLiteral("Burn in"));
    EXPECT_EQ(SubtitlesTexts::outputLabel(SubtitleOutput::vtt, true), QStringLiteral("VTT"));
    EXPECT_EQ(SubtitlesTexts::resultSubtitle(SubtitleOutput::srt, QStringLiteral("English")), QStringLiteral("SRT file · English"));
}

} // namespace
