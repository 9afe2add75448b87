/*
 * Pins down how text is cut into size-limited pieces and how documents break up into paragraphs
 * and subtitle cues. TextChunker packs paragraphs together up to a limit, while
 * DocumentTranslator::splitLong cuts one long text. Whole results are compared, so a change in
 * white space or order fails too.
 */
#include "Tools/Language/DocumentTranslator.h"
#include "Tools/Language/TextChunker.h"

#include <gtest/gtest.h>

namespace {

QString letters(int count, char letter = 'a')
{
    return QString(count, QLatin1Char(letter));
}

// The name becomes part of the generated test's name, so it must be unique and hold only ASCII
// letters, digits or underscores.
struct ChunkCase {
    const char *name;
    QString text;
    int maxChars;
    QStringList chunks;
};

class Chunks : public ::testing::TestWithParam<ChunkCase> {};

TEST_P(Chunks, PackParagraphsGreedily)
{
    EXPECT_EQ(TextChunker::chunks(GetParam().text, GetParam().maxChars), GetParam().chunks);
}

const QString kAccent = QStringLiteral("e\u0301"); // two code units, one character

// The break between paragraphs counts towards the limit: 4 + 2 + 4 is exactly 10 and shares a
// chunk, 4 + 2 + 5 is 11 and splits. The accent case is 18 code units but 10 characters, so it
// fits. In the last case the closing sentence and "Bye." take 10 + 2 + 4 = 16, again exactly the
// limit.
INSTANTIATE_TEST_SUITE_P(
    Texts, Chunks,
    ::testing::Values(
        ChunkCase{"empty", QString(), 10, {}},
        ChunkCase{"whiteSpaceOnly", QStringLiteral(" \n\n \t\n"), 10, {}},
        ChunkCase{"exactlyMax", letters(10), 10, {letters(10)}},
        ChunkCase{"twoShareWhenTheyFit", letters(4) + "\n\n" + letters(4, 'b'), 10, {letters(4) + "\n\n" + letters(4, 'b')}},
        ChunkCase{"twoSplitOneOver", letters(4) + "\n\n" + letters(5, 'b'), 10, {letters(4), letters(5, 'b')}},
        ChunkCase{"threeLineFeedsAreOneBreak", QStringLiteral("  one\n\n\n\ntwo\nlines  "), 100,
                  {QStringLiteral("one\n\ntwo\nlines")}},
        ChunkCase{"charactersNotCodeUnits", kAccent.repeated(4) + "\n\n" + kAccent.repeated(4), 10,
                  {kAccent.repeated(4) + "\n\n" + kAccent.repeated(4)}},
        // A long paragraph is cut by sentences, and its pieces pack with the paragraphs around it.
        ChunkCase{"longParagraphPiecesPackWithNeighbours",
                  QStringLiteral("Hi.\n\nAaaa aaaa. Bbbb bbbb. Cccc cccc.\n\nBye."), 16,
                  {QStringLiteral("Hi.\n\nAaaa aaaa."), QStringLiteral("Bbbb bbbb."), QStringLiteral("Cccc cccc.\n\nBye.")}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SplitLong, SentencesFirstThenWordsThenCharacters)
{
    const QString first = QStringLiteral("A") + letters(298) + QStringLiteral(".");  // 300 characters
    const QString second = QStringLiteral("B") + letters(299) + QStringLiteral(".");  // 301 characters
    // Together they take 300 + 1 + 301 = 602 characters, so the cut falls after the full stop and
    // the joining space is dropped.
    EXPECT_EQ(DocumentTranslator::splitLong(first + QLatin1Char(' ') + second, 600), (QStringList{first, second}));
    const QString exactly = first + QLatin1Char(' ') + letters(299);
    ASSERT_EQ(exactly.size(), 600);
    EXPECT_EQ(DocumentTranslator::splitLong(exactly, 600), QStringList{exactly});
    EXPECT_EQ(DocumentTranslator::splitLong(QStringLiteral("  short  "), 600), QStringList{QStringLiteral("  short  ")});

    // With no sentence end and no space, only a hard cut is left. In the next case "aaa bbb" is 7
    // of 8 and adding "ccc" would make 11, while the ten d's are cut 8 + 2.
    EXPECT_EQ(DocumentTranslator::splitLong(letters(1500), 600), (QStringList{letters(600), letters(600), letters(300)}));
    // Runs of spaces count as one; words pack up to the limit.
    EXPECT_EQ(DocumentTranslator::splitLong(QStringLiteral("aaa   bbb ccc dddddddddd"), 8),
              (QStringList{QStringLiteral("aaa bbb"), QStringLiteral("ccc"), QStringLiteral("dddddddd"), QStringLiteral("dd")}));
}

TEST(Paragraphs, BlankLinesSeparateAndLinesJoin)
{
    // A line holding only spaces does not separate: "above" and "below" stay one paragraph.
    const struct {
        QString text;
        QStringList paragraphs;
    } cases[] = {
        {QStringLiteral("one\ntwo\nthree"), {QStringLiteral("one two three")}},
        {QStringLiteral("first\r\n\r\n\r\n\r\nsecond"), {QStringLiteral("first"), QStringLiteral("second")}},
        {QStringLiteral("  above \n   \n\tbelow"), {QStringLiteral("above below")}},
        {QStringLiteral("\n\n  \n\n"), {}},
        {QStringLiteral("old\rmac"), {QStringLiteral("old mac")}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DocumentTranslator::paragraphs(c.text), c.paragraphs) << c.text.toStdString();
}

TEST(SubtitleTimes, ReadTheCommonShapes)
{
    // Hours are optional and the fraction follows a comma or a dot: 1 * 60 + 2.5 = 62.5. Text
    // after the time is ignored, but one part or four parts give no value.
    const struct {
        QString text;
        std::optional<double> seconds;
    } cases[] = {
        {QStringLiteral("00:01:02,500"), 62.5},
        {QStringLiteral(" 01:02.500\t"), 62.5},
        {QStringLiteral("00:00:05.000 align:start position:10%"), 5.0},
        {QStringLiteral("1:2:3:4"), std::nullopt},
        {QStringLiteral("45"), std::nullopt},
        {QStringLiteral("aa:bb"), std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DocumentTranslator::parseTimestamp(c.text), c.seconds) << c.text.toStdString();
}

TEST(SubtitleCues, SkipHeadersNotesAndUnreadableTimes)
{
    // The line "intro" before a time and the settings after it are dropped. An unreadable end time
    // loses the whole cue, whereas a cue with good times and no text is kept with an empty string.
    const QString vtt = QStringLiteral(
        "WEBVTT\n\nNOTE a note\n\nintro\n00:00:01.000 --> 00:00:02.500 line:0\nHello\nthere\n\n"
        "00:00:03.000 --> nonsense\nDropped\n\n00:04.000 --> 00:05.000\n\n");
    EXPECT_EQ(DocumentTranslator::parseSubtitles(vtt),
              (QList<SubtitleCue>{{1.0, 2.5, QStringLiteral("Hello\nthere")}, {4.0, 5.0, QString()}}));
}

} // namespace
