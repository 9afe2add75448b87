// Captions from timed words: the line layout, where captions close, the timing pass, and text without
// spaces that must not vanish.

#include "Tools/Speech/CaptionSegmenter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>

namespace {

QString repeated(const QString &piece, int times)
{
    return piece.repeated(times);
}

// --- wrap -----------------------------------------------------------------------------------------------

struct WrapCase {
    const char *name;
    QStringList words;
    // The expected lines, or nullopt when the words can't be laid out on two lines.
    std::optional<QStringList> lines;
};

void PrintTo(const WrapCase &c, std::ostream *os)
{
    *os << c.name;
}

class WrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapTest, LaysOutTheWords)
{
    // Compares optionals: nullopt equals only nullopt, so an empty list of lines wouldn't pass for
    // "no layout".
    EXPECT_EQ(CaptionSegmenter::wrap(GetParam().words), GetParam().lines);
}

const QString a9 = repeated(QStringLiteral("a"), 9);
const QString b9 = repeated(QStringLiteral("b"), 9);

// Text of up to 42 characters stays on one line; longer text is split at one gap between words,
// and the lowest score wins. The score is the difference between the two line lengths, less a
// bonus for splitting after punctuation. Three words of 40 letters fail because either split
// leaves 40 + 1 + 40 = 81 characters on one line.
INSTANTIATE_TEST_SUITE_P(
    Layouts, WrapTest,
    ::testing::Values(
        // 20 + 1 + 21 = 42: one line, although 20 / 21 would balance well.
        WrapCase{"FortyTwoCharactersStayOnOneLine",
                 {repeated(QStringLiteral("a"), 20), repeated(QStringLiteral("b"), 21)},
                 QStringList{repeated(QStringLiteral("a"), 20) + QLatin1Char(' ') + repeated(QStringLiteral("b"), 21)}},
        // After the comma: 30 / 12 (18 − 15 = 3) beats the plain 19 / 23 (4).
        WrapCase{"CommaBeatsABalancedPlainSplit",
                 {a9, b9, repeated(QStringLiteral("c"), 10) + QLatin1Char(','), QStringLiteral("dddddd"),
                  QStringLiteral("eeeee")},
                 QStringList{a9 + QLatin1Char(' ') + b9 + QLatin1Char(' ') + repeated(QStringLiteral("c"), 10) +
                                 QLatin1Char(','),
                             QStringLiteral("dddddd eeeee")}},
        // After the full stop: 5 / 38 (33 − 30 = 3) beats the plain 19 / 24 (5).
        WrapCase{"FullStopBeatsABalancedPlainSplit",
                 {QStringLiteral("Done."), repeated(QStringLiteral("a"), 13), repeated(QStringLiteral("b"), 24)},
                 QStringList{QStringLiteral("Done."),
                             repeated(QStringLiteral("a"), 13) + QLatin1Char(' ') + repeated(QStringLiteral("b"), 24)}},
        // 20 / 22 and 22 / 20 score the same: the earlier split stays.
        WrapCase{"EqualScoresKeepTheEarlierSplit",
                 {repeated(QStringLiteral("x"), 20), QStringLiteral("y"), repeated(QStringLiteral("z"), 20)},
                 QStringList{repeated(QStringLiteral("x"), 20),
                             QStringLiteral("y ") + repeated(QStringLiteral("z"), 20)}},
        WrapCase{"ALoneWordLongerThanALineHasNoLayout", {repeated(QStringLiteral("w"), 43)}, std::nullopt},
        WrapCase{"ThreeLinesWorthHasNoLayout",
                 {repeated(QStringLiteral("a"), 40), repeated(QStringLiteral("b"), 40), repeated(QStringLiteral("c"), 40)},
                 std::nullopt},
        // 21 accented letters written with a combining accent, a space and 20 thumbs with a skin tone: 42
        // characters on screen, 104 UTF-16 units.
        WrapCase{"CombinedCharactersAndEmojiCountOnce",
                 {repeated(QStringLiteral("e\u0301"), 21), repeated(QStringLiteral("\U0001F44D\U0001F3FD"), 20)},
                 QStringList{repeated(QStringLiteral("e\u0301"), 21) + QLatin1Char(' ') +
                             repeated(QStringLiteral("\U0001F44D\U0001F3FD"), 20)}}),
    [](const auto &info) { return std::string(info.param.name); });

// --- captions -------------------------------------------------------------------------------------------

struct Expected {
    // The caption's id is left out here because it has no fixed value; the test only checks that
    // it isn't null.
    double start;
    // Can be later than the end of the last word. A caption shorter than a second is stretched to
    // one second, but not past the start of the next: "Hi." from 0 to 0.3 ends at 0.5, where
    // "There." starts, and "There." from 0.5 to 0.8 runs on to 1.5.
    double end;
    // A line break here separates the caption's two lines.
    QString text;
};

struct SegmentCase {
    const char *name;
    QList<TranscribedWord> words;
    QList<Expected> captions;
};

void PrintTo(const SegmentCase &c, std::ostream *os)
{
    *os << c.name;
}

class SegmentTest : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(SegmentTest, MakesTheseCaptions)
{
    const QList<Caption> made = CaptionSegmenter::captions(GetParam().words);
    const QList<Expected> &expected = GetParam().captions;
    // Must stop the test on a mismatch, since the loop uses the same index for both lists.
    ASSERT_EQ(made.size(), expected.size());
    for (qsizetype i = 0; i < made.size(); ++i) {
        // The tolerance is for times that are calculated, such as the point where a long word is
        // cut.
        EXPECT_NEAR(made.at(i).start, expected.at(i).start, 1e-9) << i;
        EXPECT_NEAR(made.at(i).end, expected.at(i).end, 1e-9) << i;
        EXPECT_EQ(made.at(i).text, expected.at(i).text) << i;
        EXPECT_FALSE(made.at(i).id.isNull()) << i;
    }
}

/// Ten words of one second each, spoken without a pause.
QList<TranscribedWord> steadyWords()
{
    // With no pauses and no punctuation, only a limit can close a caption. Seven of these words
    // take just 7 × 2 + 6 = 20 characters, so it is the time limit that acts and not the line
    // width.
    QList<TranscribedWord> words;
    for (int i = 0; i < 10; ++i)
        words << TranscribedWord(QStringLiteral("w%1").arg(i), i, i + 1);
    return words;
}

// Each of these characters is a single UTF-16 unit, so left(42) and mid(42) in the expected texts
// cut at the same place as a count of visible characters.
const QString kana50 = repeated(QStringLiteral("\u3042\u3044\u3046\u3048\u304A"), 10); // あいうえお × 10
const QString han45 = repeated(QStringLiteral("\u4E2D\u6587\u5B57"), 15);              // 中文字 × 15

// Time is shared out by length when a run is cut. The 43 letters x last 4.3 s, so 0.1 s each: the
// first 42 end at 0.5 + 4.2 = 4.7. The last x starts the next caption with "there.", which would
// end at 5.5 and is stretched to 5.7. The Japanese run, 51 characters in 5.1 s, is cut too, but
// both pieces fit on the two lines of one caption and so keep the full time.
INSTANTIATE_TEST_SUITE_P(
    Examples, SegmentTest,
    ::testing::Values(
        SegmentCase{"NoWords", {}, {}},
        SegmentCase{"OnlyBlankWords", {{QStringLiteral("  "), 0, 1}, {QStringLiteral("\t"), 1, 2}}, {}},
        // The sentence end closes it; the timing pass gives it a whole second.
        SegmentCase{"ShortSentenceLastsOneSecond",
                    {{QStringLiteral("Hello"), 0.0, 0.3}, {QStringLiteral("world."), 0.3, 0.6}},
                    {{0.0, 1.0, QStringLiteral("Hello world.")}}},
        SegmentCase{"WordsKeepTheirText",
                    {{QStringLiteral(" Hello"), 0.0, 0.5}, {QStringLiteral(" "), 0.5, 0.6}, {QStringLiteral("you!"), 0.6, 1.5}},
                    {{0.0, 1.5, QStringLiteral(" Hello you!")}}},
        // w0 … w6 end at 7.0 exactly; w7 would run it to 8.0.
        SegmentCase{"SevenSecondsAtMost",
                    steadyWords(),
                    {{0, 7, QStringLiteral("w0 w1 w2 w3 w4 w5 w6")}, {7, 10, QStringLiteral("w7 w8 w9")}}},
        SegmentCase{"PauseAfterOneSecondKeepsTheCaption",
                    {{QStringLiteral("alpha"), 0, 1.0}, {QStringLiteral("beta"), 1.5, 2.0}},
                    {{0, 2.0, QStringLiteral("alpha beta")}}},
        SegmentCase{"PauseAfterOneAndAQuarterSecondsClosesIt",
                    {{QStringLiteral("alpha"), 0, 1.25}, {QStringLiteral("beta"), 1.75, 2.0}},
                    {{0, 1.25, QStringLiteral("alpha")}, {1.75, 2.75, QStringLiteral("beta")}}},
        SegmentCase{"ShorterSilenceKeepsTheCaption",
                    {{QStringLiteral("alpha"), 0, 1.25}, {QStringLiteral("beta"), 1.625, 2.0}},
                    {{0, 2.0, QStringLiteral("alpha beta")}}},
        SegmentCase{"CommaBeforeFourPointTwoSecondsKeepsTheCaption",
                    {{QStringLiteral("first,"), 0, 4.0}, {QStringLiteral("second"), 4.0, 4.5}},
                    {{0, 4.5, QStringLiteral("first, second")}}},
        SegmentCase{"CommaAfterFourPointTwoSecondsClosesIt",
                    {{QStringLiteral("first,"), 0, 4.25}, {QStringLiteral("second"), 4.25, 4.75}},
                    {{0, 4.25, QStringLiteral("first,")}, {4.25, 5.25, QStringLiteral("second")}}},
        SegmentCase{"ShortCaptionEndsWhereTheNextBegins",
                    {{QStringLiteral("Hi."), 0, 0.3}, {QStringLiteral("There."), 0.5, 0.8}},
                    {{0, 0.5, QStringLiteral("Hi.")}, {0.5, 1.5, QStringLiteral("There.")}}},
        SegmentCase{"OverlapIsTrimmed",
                    {{QStringLiteral("One."), 0, 1.5}, {QStringLiteral("Two."), 1.25, 2.5}},
                    {{0, 1.25, QStringLiteral("One.")}, {1.25, 2.5, QStringLiteral("Two.")}}},
        // Too long for the two lines with "Hi": the second line becomes the next caption's.
        SegmentCase{"TooLongForTwoLinesStartsANewCaption",
                    {{QStringLiteral("Hi"), 0, 0.5},
                     {repeated(QStringLiteral("a"), 40), 0.5, 1.0},
                     {repeated(QStringLiteral("b"), 40), 1.0, 1.5}},
                    {{0, 1.0, QStringLiteral("Hi\n") + repeated(QStringLiteral("a"), 40)},
                     {1.0, 2.0, repeated(QStringLiteral("b"), 40)}}},
        // Japanese without spaces arrives as one run of 50 characters: cut after 42, its 5 s shared by
        // length, and shown on two lines.
        SegmentCase{"JapaneseRunIsCutNotDropped",
                    {{kana50 + QStringLiteral("\u3002"), 0, 5.1}},
                    {{0, 5.1, kana50.left(42) + QLatin1Char('\n') + kana50.mid(42) + QStringLiteral("\u3002")}}},
        SegmentCase{"ChineseRunsCloseAtTheFullwidthComma",
                    {{han45 + QStringLiteral("\uFF0C"), 0, 4.6}, {QStringLiteral("\u597D"), 4.6, 5.0}},
                    {{0, 4.6, han45.left(42) + QLatin1Char('\n') + han45.mid(42) + QStringLiteral("\uFF0C")},
                     {4.6, 5.6, QStringLiteral("\u597D")}}},
        // A 43-letter word between others: the other words and all of its letters are shown.
        SegmentCase{"LongLatinWordIsCutBetweenLetters",
                    {{QStringLiteral("Hi"), 0, 0.5},
                     {repeated(QStringLiteral("x"), 43), 0.5, 4.8},
                     {QStringLiteral("there."), 4.8, 5.5}},
                    {{0, 4.7, QStringLiteral("Hi\n") + repeated(QStringLiteral("x"), 42)},
                     {4.7, 5.7, QStringLiteral("x there.")}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CaptionSegmenterTest, LongRunIsCutAtAWordBoundaryWhenThereIsOne)
{
    // 30 + "-" + 30 letters: the hyphen's boundary keeps every word whole.
    const QString head = repeated(QStringLiteral("p"), 30) + QLatin1Char('-');
    // The whole run has 31 + 31 = 62 characters. A plain cut after 42 would fall 11 letters into
    // this part.
    const QString tail = repeated(QStringLiteral("q"), 30);
    const QList<Caption> made = CaptionSegmenter::captions({{head + tail + QLatin1Char('.'), 0, 2}});
    ASSERT_EQ(made.size(), 1);
    // The two pieces become the two lines of a single caption, with the hyphen kept at the end of
    // the first.
    EXPECT_EQ(made.first().lines(), (QStringList{head, tail + QLatin1Char('.')}));
}

// Runs a long, varied text through captions() and checks rules that must hold for any input,
// instead of listing the expected captions. The figures come from the loop index, so every run
// sees the same words.
TEST(CaptionSegmenterTest, NoCaptionRunsPastSevenSecondsAndNoWordIsLost)
{
    QList<TranscribedWord> words;
    QString spoken;
    double at = 0;
    for (int i = 0; i < 200; ++i) {
        // A comma follows every thirteenth word, starting with word0, so commas fall at changing
        // points within captions.
        const QString text = QStringLiteral("word%1%2").arg(i).arg(i % 13 == 0 ? QStringLiteral(",") : QString());
        // Word lengths cycle from 0.2 to 0.5 s in steps of 0.05.
        const double length = 0.2 + 0.05 * (i % 7);
        words << TranscribedWord(text, at, at + length);
        // Joined with single spaces, to match how the captions are put back together at the end.
        spoken += (spoken.isEmpty() ? QString() : QStringLiteral(" ")) + text;
        // Every eleventh word, starting with word0, is followed by 0.6 s of silence, which is
        // longer than the 0.5 s that can close a caption.
        at += length + (i % 11 == 0 ? 0.6 : 0.0);
    }
    const QList<Caption> made = CaptionSegmenter::captions(words);
    QStringList shown;
    for (qsizetype i = 0; i < made.size(); ++i) {
        const Caption &caption = made.at(i);
        // The small allowance covers the rounding that builds up in the summed word times.
        EXPECT_LE(caption.duration(), CaptionSegmenter::longestCaption + 1e-9) << i;
        EXPECT_LE(caption.lines().size(), 2) << i;
        for (const QString &line : caption.lines())
            EXPECT_LE(CaptionSegmenter::characterCount(line), CaptionSegmenter::lineWidth) << i;
        // The last caption has no successor to compare with. For the others, ending exactly where
        // the next one starts is allowed.
        if (i + 1 < made.size()) {
            EXPECT_LE(caption.end, made.at(i + 1).start) << i;
        }
        shown << caption.flattened();
    }
    // flattened() turns line breaks into spaces, so breaks between lines and between captions both
    // come out as one space. A word that was lost, repeated, moved or cut in two would make the
    // texts differ.
    EXPECT_EQ(shown.join(QLatin1Char(' ')), spoken);
}

TEST(CaptionTest, LinesFlattenedAndDuration)
{
    // The two breaks in a row enclose an empty line. lines() must keep it, and flattened() turns
    // each break into its own space, which gives two spaces between the words.
    const Caption caption{QUuid::createUuid(), 1.5, 3.25, QStringLiteral("first\n\nthird")};
    EXPECT_EQ(caption.lines(), (QStringList{QStringLiteral("first"), QString(), QStringLiteral("third")}));
    EXPECT_EQ(caption.flattened(), QStringLiteral("first  third"));
    EXPECT_DOUBLE_EQ(caption.duration(), 1.75);
    // The copy has the same id and text, so the inequality rests on the end time alone.
    Caption moved = caption;
    moved.end = 4;
    EXPECT_NE(moved, caption);
}

} // namespace
