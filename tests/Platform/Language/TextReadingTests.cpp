/*
 * Checks three helpers that read text: TextBoundaries cuts a string into user-perceived characters
 * and sentences, TextEncoding turns bytes into a string, and RichText strips RTF down to its
 * visible text. The helpers are called through static functions and the tests share no state.
 * Expected values are exact strings and counts, so a stray byte mark or a lost space fails a test.
 */
#include "Platform/Language/RichText.h"
#include "Platform/Language/TextBoundaries.h"
#include "Platform/Language/TextEncoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {

TEST(TextBoundaries, CountsUserPerceivedCharacters)
{
    const struct {
        QString text;
        int graphemes;
    } cases[] = {
        {QString(), 0},
        {QStringLiteral("abc"), 3},
        {QStringLiteral("e\u0301t\u00e9"), 3},                 // a combining accent belongs to its letter
        {QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD!"), 2}, // thumbs up with a skin tone, then "!"
        {QStringLiteral("\r\n"), 1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TextBoundaries::graphemeCount(c.text), c.graphemes) << c.text.toStdString();
        // Asking for the offset after the last character must give the length in UTF-16 units. The
        // thumbs-up row has 2 characters but 5 units: two surrogate pairs and "!".
        EXPECT_EQ(TextBoundaries::graphemeOffset(c.text, c.graphemes), c.text.size());
    }
    const QString accented = QStringLiteral("e\u0301xyz");
    EXPECT_EQ(accented.left(TextBoundaries::graphemeOffset(accented, 1)), QStringLiteral("e\u0301"));
}

TEST(TextBoundaries, FindsSentencesThatTogetherAreTheText)
{
    const QString text = QStringLiteral("Smith arrived. Was it late? Yes!  Then nothing");
    const QStringList sentences = TextBoundaries::sentences(text);
    // Joining with nothing must restore the text, so the spaces between sentences, even the double
    // one after "Yes!", have to stay in the list's strings.
    EXPECT_EQ(sentences.join(QString()), text);
    EXPECT_EQ(sentences.size(), 4) << sentences.join(QStringLiteral("|")).toStdString();
    EXPECT_TRUE(TextBoundaries::sentences(QString()).isEmpty());
}

TEST(TextEncoding, ReadsUtf8ElseTheDetectedEncoding)
{
    const QString german = QStringLiteral("Grüße aus Köln, schöne Straße. Über die Brücke gehen wir heute Abend.");
    EXPECT_EQ(TextEncoding::decode(german.toUtf8()), german);
    EXPECT_EQ(TextEncoding::decode(QByteArray("\xEF\xBB\xBF") + german.toUtf8()), german); // the mark is dropped
    // In Latin-1 the "ü" is the byte 0xFC, which never occurs in valid UTF-8, so these bytes can
    // only be read by the fallback.
    EXPECT_EQ(TextEncoding::decode(german.toLatin1()), german);

    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    const QByteArray wide = utf16.encode(german);
    EXPECT_EQ(TextEncoding::decode(wide), german);
}

TEST(RichText, KeepsTheCharactersAndDropsTheMarkup)
{
    const struct {
        const char *rtf;
        QString text;
    } cases[] = {
        {R"({\rtf1\ansi\deff0{\fonttbl{\f0 Helvetica;}}{\colortbl;\red0\green0\blue0;}\f0\fs24 Hello {\b world}.\par Second line\line end\tab x})",
         QStringLiteral("Hello world.\nSecond line\nend\tx")},
        {R"({\rtf1\ansi\ansicpg1252 Caf\'e9 na\'efve \{braces\} back\\slash})", QStringLiteral("Café naïve {braces} back\\slash")},
        {R"({\rtf1\uc1 \u8364? and \u-10179?\u-8704? and {\*\generator Something;}visible})",
         QString::fromUtf8("€ and \xF0\x9F\x98\x80 and visible")},
        {R"({\rtf1{\info{\title Hidden title}{\author Someone}}Body{\*\unknowndestination secret} text\emdash ok})",
         QString::fromUtf8("Body text\u2014ok")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RichText::plainText(QByteArray(c.rtf)), c.text) << c.rtf;
}

TEST(RichText, RefusesBytesItCannotRead)
{
    // The last input has balanced braces, so its nesting depth is what gets it refused.
    for (const QByteArray &bytes : {QByteArray(), QByteArray("plain text"), QByteArray("{\\rt"),
                                    "{\\rtf1 " + QByteArray(5000, '{') + "deep" + QByteArray(5000, '}') + "}"})
        EXPECT_ANY_THROW(RichText::plainText(bytes, QStringLiteral("x.rtf"))) << bytes.toStdString();
}

} // namespace
