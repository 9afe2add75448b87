// SubRip and WebVTT text, byte for byte, and captions whose text must not break the file's structure.

#include "Tools/Speech/SubtitleWriter.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Compares SubtitleWriter's output with literal expected text. One shared set of captions feeds
// both format tests, which compare UTF-8 bytes. Timestamps are tested apart from cues, and the
// last test passes captions whose text imitates cue structure. Each caption gets a fresh random
// id, so no expected text can depend on it.
Caption caption(double start, double end, const QString &text)
{
    return Caption{QUuid::createUuid(), start, end, text};
}

// Built once, on the first call. The third caption starts past an hour and halfway between two
// milliseconds: 3661.0625 s is 1 h, 1 min, 1 s and 62.5 ms, which must be written as 063.
const QList<Caption> &sample()
{
    static const QList<Caption> captions{caption(1.5, 3.25, QStringLiteral("Hello there.")),
                                         caption(3.25, 5, QStringLiteral("Two lines,\nof caf\u00E9 text")),
                                         caption(3661.0625, 3662, QStringLiteral("\u65E5\u672C\u8A9E"))};
    return captions;
}

TEST(SubtitleWriterTest, SrtIsNumberedCuesEachFollowedByABlankLine)
{
    EXPECT_EQ(SubtitleWriter::srt(sample()).toUtf8(),
              QByteArray("1\n00:00:01,500 --> 00:00:03,250\nHello there.\n\n"
                         "2\n00:00:03,250 --> 00:00:05,000\nTwo lines,\nof caf\xC3\xA9 text\n\n"
                         "3\n01:01:01,063 --> 01:01:02,000\n\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\n\n"));
    EXPECT_EQ(SubtitleWriter::srt({}), QString());
}

TEST(SubtitleWriterTest, VttIsTheHeaderThenCuesWithoutNumbers)
{
    EXPECT_EQ(SubtitleWriter::vtt(sample()).toUtf8(),
              QByteArray("WEBVTT\n\n"
                         "00:00:01.500 --> 00:00:03.250\nHello there.\n\n"
                         "00:00:03.250 --> 00:00:05.000\nTwo lines,\nof caf\xC3\xA9 text\n\n"
                         "01:01:01.063 --> 01:01:02.000\n\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\n\n"));
    // With no captions the header is still written, where the SubRip text is empty.
    EXPECT_EQ(SubtitleWriter::vtt({}), QStringLiteral("WEBVTT\n\n"));
}

TEST(SubtitleWriterTest, TimestampsRoundToTheMillisecondAndClampBelowZero)
{
    // 59.9996 s is 59999.6 ms, which rounds to 60000 and must carry into the minute rather than
    // print as 60 seconds. NaN counts as zero, like a negative time. Hours grow past two digits:
    // 360000 / 3600 = 100.
    const struct {
        double seconds;
        const char *srt;
    } cases[] = {
        {59.9996, "00:01:00,000"},
        {0.0005, "00:00:00,001"},
        {-2, "00:00:00,000"},
        {std::numeric_limits<double>::quiet_NaN(), "00:00:00,000"},
        {360000, "100:00:00,000"},
        {3599.999, "00:59:59,999"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(SubtitleWriter::srtTimestamp(c.seconds), QString::fromLatin1(c.srt)) << c.seconds;
        // The two formats differ only in the mark before the milliseconds, so the WebVTT value is
        // derived from the SubRip one.
        EXPECT_EQ(SubtitleWriter::vttTimestamp(c.seconds), QString::fromLatin1(c.srt).replace(QLatin1Char(','), QLatin1Char('.')))
            << c.seconds;
    }
    // No caller passes an infinite time; it is held at the longest time written, 10^12 s.
    EXPECT_EQ(SubtitleWriter::srtTimestamp(std::numeric_limits<double>::infinity()),
              QStringLiteral("277777777:46:40,000"));
}

TEST(SubtitleWriterTest, CaptionTextCannotEndItsCueOrPassForATimingLine)
{
    // The first text holds an empty line, a CRLF, a complete timing line and a line with only a
    // space.
    const QList<Caption> edited{caption(0, 1, QStringLiteral("one\n\n2\r\n00:00:09,000 --> 00:00:10,000\n \nthree")),
                                caption(1, 2, QStringLiteral("--> a <b>bold</b> & more\n"))};
    // Blank lines are dropped, since a blank line ends a cue, and the arrow loses a dash. Markup
    // stays as typed.
    EXPECT_EQ(SubtitleWriter::srt(edited),
              QStringLiteral("1\n00:00:00,000 --> 00:00:01,000\none\n2\n00:00:09,000 -> 00:00:10,000\nthree\n\n"
                             "2\n00:00:01,000 --> 00:00:02,000\n-> a <b>bold</b> & more\n\n"));
    // WebVTT escapes &, < and > instead, so the arrow keeps both dashes but no longer reads as
    // one.
    EXPECT_EQ(SubtitleWriter::vtt(edited),
              QStringLiteral("WEBVTT\n\n"
                             "00:00:00.000 --> 00:00:01.000\none\n2\n00:00:09,000 --&gt; 00:00:10,000\nthree\n\n"
                             "00:00:01.000 --> 00:00:02.000\n--&gt; a &lt;b&gt;bold&lt;/b&gt; &amp; more\n\n"));
}

} // namespace
