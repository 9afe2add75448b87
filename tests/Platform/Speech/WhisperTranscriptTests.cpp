// Reading the whisper program's JSON transcript, and spreading a segment's time over its words (spaces, and
// word boundaries for scripts written without them).

#include "Platform/Core/Error.h"
#include "Platform/Speech/WhisperTranscript.h"
#include "Platform/Speech/WhisperWordTiming.h"

#include <gtest/gtest.h>

using Segment = WhisperTranscript::Segment;
using WhisperWordTiming::TimedWord;

// Times are taken from the offsets, in milliseconds: 1500 matches the time stamp 00:00:01,500, and
// the second segment is read although it has no time stamps. Text is kept as it stands, with its
// leading blank, and an empty text still makes a segment.
TEST(WhisperTranscriptTest, ReadsSegmentsAndLanguage)
{
    const QByteArray json = R"({"systeminfo": "AVX = 1", "result": {"language": "de"},
        "transcription": [
          {"timestamps": {"from": "00:00:00,000", "to": "00:00:01,500"}, "offsets": {"from": 0, "to": 1500},
           "text": " Guten Tag."},
          {"offsets": {"from": 1500, "to": 3000}, "text": ""}]})";
    const WhisperTranscript transcript = WhisperTranscript::parse(json, QStringLiteral("t.json"));
    EXPECT_EQ(transcript.language, QStringLiteral("de"));
    EXPECT_EQ(transcript.segments, (QList<Segment>{{0, 1500, QStringLiteral(" Guten Tag.")}, {1500, 3000, QString()}}));

    // A transcript without a result has no language, and an empty list of segments is valid.
    const WhisperTranscript noResult =
        WhisperTranscript::parse(R"({"transcription": []})", QStringLiteral("t.json"));
    EXPECT_FALSE(noResult.language.has_value());
    EXPECT_TRUE(noResult.segments.isEmpty());
}

TEST(WhisperTranscriptTest, RefusesWhatIsNoTranscript)
{
    // In order: no JSON, a root that is no object, no transcription, a segment without offsets,
    // one without text, a fractional offset, and an offset given as a string.
    const char *rows[] = {
        "not json",
        "[]",
        R"({"result": {"language": "en"}})",
        R"({"transcription": [{"text": "hi"}]})",
        R"({"transcription": [{"offsets": {"from": 0, "to": 10}}]})",
        R"({"transcription": [{"offsets": {"from": 0.5, "to": 10}, "text": "hi"}]})",
        R"({"transcription": [{"offsets": {"from": "0", "to": 10}, "text": "hi"}]})",
    };
    // A plain EXPECT_THROW could not look into the error, which must carry the name given to
    // parse() and a detail. The name is only a label here, as the JSON is passed in directly.
    for (const char *json : rows) {
        try {
            WhisperTranscript::parse(json, QStringLiteral("t.json"));
            ADD_FAILURE() << "accepted " << json;
        } catch (const Error &error) {
            EXPECT_EQ(error.path(), QStringLiteral("t.json"));
            EXPECT_FALSE(error.detail().isEmpty());
        }
    }
    EXPECT_THROW(WhisperTranscript::read(QStringLiteral("/nonexistent/t.json")), Error);
}

// One segment with its text and its limits in seconds, and the words expected from it with their
// own times.
struct TimingRow {
    const char *name;
    const char *text;
    double start, end;
    QList<TimedWord> expected;
};

class WhisperWordTimingTest : public ::testing::TestWithParam<TimingRow> {};

TEST_P(WhisperWordTimingTest, WordsShareTheSegmentByTheirLength)
{
    const TimingRow &row = GetParam();
    const QList<TimedWord> words = WhisperWordTiming::interpolate(QString::fromUtf8(row.text), row.start, row.end);
    // Has to stop on a mismatch, because the loop reads both lists by the same index.
    ASSERT_EQ(words.size(), row.expected.size());
    for (qsizetype i = 0; i < words.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(words[i].text, row.expected[i].text);
        EXPECT_NEAR(words[i].start, row.expected[i].start, 1e-9);
        EXPECT_NEAR(words[i].end, row.expected[i].end, 1e-9);
        // Compared without tolerance, so rounding must not push a word past the segment. The
        // larger limit is used because one row ends before it starts; its words all have zero
        // length at 2.0.
        EXPECT_LE(words[i].end, std::max(row.start, row.end));
        if (i > 0) {
            // Exact equality is meant: a word has to start with the very value at which the one
            // before ended, leaving neither gap nor overlap.
            EXPECT_EQ(words[i].start, words[i - 1].end) << "words tile the segment";
        }
    }
}

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

// A word's share is its length over the sum of all word lengths, with blanks left out. In the
// first row 7 letters share 2 seconds, so "ab" gets 2 * 2 / 7, about 0.571, and ends near 1.571.
// In the second, 6 + 10 + 6 characters share 2.2 seconds, a tenth each, with punctuation counted.
// In the Chinese row 7 characters share 1.4 seconds, 0.2 each.
INSTANTIATE_TEST_SUITE_P(
    Segments, WhisperWordTimingTest,
    ::testing::Values(
        TimingRow{"twoAndFiveLetters", " ab cdefg", 1.0, 3.0,
                  {{u("ab"), 1.0, 1.0 + 2.0 * 2 / 7}, {u("cdefg"), 1.0 + 2.0 * 2 / 7, 3.0}}},
        TimingRow{"punctuationStaysAttached", "Hello,  well-known world!\n", 0.0, 2.2,
                  {{u("Hello,"), 0.0, 0.6}, {u("well-known"), 0.6, 1.6}, {u("world!"), 1.6, 2.2}}},
        TimingRow{"onlySpaces", "   ", 0.0, 1.0, {}},
        TimingRow{"endBeforeStart", "a b", 2.0, 1.0, {{u("a"), 2.0, 2.0}, {u("b"), 2.0, 2.0}}},
        // Japanese: dictionary words, the full stop kept with the last; times by character count (10 in all).
        TimingRow{"japanese", "今日はいい天気です。", 0.0, 1.0,
                  {{u("今日"), 0.0, 0.2}, {u("は"), 0.2, 0.3}, {u("いい"), 0.3, 0.5}, {u("天気"), 0.5, 0.7},
                   {u("です。"), 0.7, 1.0}}},
        TimingRow{"chinese", " 我们今天去公园", 2.0, 3.4,
                  {{u("我们"), 2.0, 2.4}, {u("今天"), 2.4, 2.8}, {u("去"), 2.8, 3.0}, {u("公园"), 3.0, 3.4}}},
        // Spaces still split first; a Latin word inside Chinese text stands alone.
        TimingRow{"mixedScripts", "OK 我们用iPhone", 0.0, 1.1,
                  {{u("OK"), 0.0, 0.2}, {u("我们"), 0.2, 0.4}, {u("用"), 0.4, 0.5}, {u("iPhone"), 0.5, 1.1}}},
        // Lengths are grapheme clusters: "é" written as e + combining accent counts once.
        TimingRow{"graphemes", "cafe\u0301 ok", 0.0, 0.6, {{u("cafe\u0301"), 0.0, 0.4}, {u("ok"), 0.4, 0.6}}}),
    [](const auto &info) { return std::string(info.param.name); });
