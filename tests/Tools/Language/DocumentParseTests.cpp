/*
 * Checks that DocumentTranslator::parse turns text, Markdown, RTF, Word, PDF and subtitle files
 * into the expected segments, that bad input ends in a ToolError with a fixed sentence, and that
 * TextExport::write makes files that can be read back. Inputs are first placed in the test
 * sandbox, then parsed by path. The Word inputs come from a small ZIP writer kept here, so the
 * reader is not checked merely against its own exporter. The export test gives its archive to
 * unzip before handing it to the parser.
 */
#include "Tools/Language/DocumentTranslator.h"
#include "Tools/Language/TextExport.h"

#include "Engine/FileSystemError.h"
#include "Engine/ToolError.h"
#include "Support/ExternalTools.h"
#include "Support/PdfFixtures.h"
#include "Support/TestSandbox.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// A ZIP archive made here, independently of the code under test: deflated entries from Qt's zlib stream
// (its 4-byte length, 2-byte header and 4-byte checksum stripped), CRC-32 computed bit by bit.
quint32 crc32Of(const QByteArray &data)
{
    // ZIP's CRC starts with all bits set and is inverted at the end. Readers recompute it over the
    // uncompressed bytes, so another start value would make the entry look damaged.
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : data) {
        crc ^= static_cast<quint8>(byte);
        // Here 0 - (crc & 1) is 0 when the low bit is clear and 0xFFFFFFFF when it is set, so the
        // polynomial is mixed in only in the second case.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// Builds a one-entry archive in memory: local header, name, deflated data, central directory, end
// record. The CRC, sizes and name length stand in both headers and have to agree.
QByteArray deflatedZip(const QString &name, const QByteArray &content)
{
    const QByteArray zlib = qCompress(content, 9);
    // The stripped parts add up to 10 bytes, 6 in front and 4 behind, so a 110-byte result leaves
    // 100 bytes of raw deflate data, which is what method 8 in the headers promises.
    const QByteArray raw = zlib.mid(6, zlib.size() - 10);
    const QByteArray fileName = name.toUtf8();
    // ZIP numbers are little-endian: the low byte goes first, and u32 sends its low half first.
    // The signature 0x04034b50 thus becomes the bytes 50 4B 03 04, which begin with "PK".
    auto u16 = [](QByteArray &out, quint16 v) { out.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto u32 = [&](QByteArray &out, quint32 v) { u16(out, quint16(v & 0xFFFF)); u16(out, quint16(v >> 16)); };
    QByteArray out;
    u32(out, 0x04034b50); u16(out, 20); u16(out, 0); u16(out, 8); u16(out, 0); u16(out, 0x21);
    u32(out, crc32Of(content)); u32(out, quint32(raw.size())); u32(out, quint32(content.size()));
    u16(out, quint16(fileName.size())); u16(out, 0);
    out.append(fileName).append(raw);
    // Taken before the directory is appended, because the end record must point at the directory's
    // first byte. For the 17-byte name word/document.xml this is 30 + 17 + the deflated size.
    const quint32 directoryOffset = quint32(out.size());
    QByteArray directory;
    u32(directory, 0x02014b50); u16(directory, 20); u16(directory, 20); u16(directory, 0); u16(directory, 8);
    u16(directory, 0); u16(directory, 0x21); u32(directory, crc32Of(content)); u32(directory, quint32(raw.size()));
    u32(directory, quint32(content.size())); u16(directory, quint16(fileName.size())); u16(directory, 0);
    // The last zero is the offset of the local header, which is right only because the single
    // entry starts the archive.
    u16(directory, 0); u16(directory, 0); u16(directory, 0); u32(directory, 0); u32(directory, 0);
    directory.append(fileName);
    out.append(directory);
    // Readers look for this record at the end of the archive and find the directory through it.
    // The two ones are the entry counts, on this disk and in total.
    u32(out, 0x06054b50); u16(out, 0); u16(out, 0); u16(out, 1); u16(out, 1);
    u32(out, quint32(directory.size())); u32(out, directoryOffset); u16(out, 0);
    return out;
}

QByteArray wordXml(const QStringList &paragraphs)
{
    QByteArray xml = "<?xml version=\"1.0\"?><w:document xmlns:w=\"http://schemas.openxmlformats.org/"
                     "wordprocessingml/2006/main\"><w:body>";
    // Escaping keeps a text such as "One & two" well-formed as XML. An empty string still gives a
    // paragraph with an empty run, which lets a test check that blank paragraphs yield no segment.
    for (const QString &paragraph : paragraphs)
        xml += "<w:p><w:r><w:t xml:space=\"preserve\">" + paragraph.toHtmlEscaped().toUtf8() + "</w:t></w:r></w:p>";
    return xml + "</w:body></w:document>";
}

class DocumentParse : public TestSandbox {
protected:
    // Returns the sentence the user would see when parsing fails. Only ToolError is caught, so
    // another kind of exception fails the test, and a successful parse returns a text that matches
    // no expected message.
    QString messageOf(const QString &file)
    {
        try {
            DocumentTranslator::parse(file);
        } catch (const ToolError &error) {
            return error.userMessage();
        }
        return QStringLiteral("(no error)");
    }
};

TEST_F(DocumentParse, ReadsEveryFormatIntoSegments)
{
    // The PDF needs its own writer, so it is made before the table runs. Its middle page is empty
    // and must leave no segment.
    ASSERT_TRUE(PdfFixtures::writeDocument(path(QStringLiteral("three.pdf")),
                                           PdfFixtures::textPages({QStringLiteral("Alpha page"), QString(),
                                                                   QStringLiteral("Gamma page")})));
    // Encoded as Latin-1, ü becomes the byte 0xFC, which cannot occur in UTF-8, so this case
    // passes only if the reader recognises another encoding.
    const QString latin1 = QStringLiteral("Grüße aus Köln, schöne Straße.\nÜber die Brücke gehen wir heute Abend.");
    const struct {
        QString file;
        QByteArray bytes; // empty: already written
        TranslateInputFormat format;
        QStringList segments;
    } cases[] = {
        {QStringLiteral("notes.TXT"), "First line\nsame paragraph\n\nSecond", TranslateInputFormat::txt,
         {QStringLiteral("First line same paragraph"), QStringLiteral("Second")}},
        {QStringLiteral("legacy.text"), latin1.toLatin1(), TranslateInputFormat::txt,
         {QString(latin1).replace(QLatin1Char('\n'), QLatin1Char(' '))}},
        {QStringLiteral("readme.markdown"), "# Title\n\n- item *one*", TranslateInputFormat::md,
         {QStringLiteral("# Title"), QStringLiteral("- item *one*")}},
        {QStringLiteral("letter.rtf"), R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}Dear Sam,\par\par Caf\'e9 at noon.\par})",
         TranslateInputFormat::rtf, {QStringLiteral("Dear Sam,"), QStringLiteral("Café at noon.")}},
        {QStringLiteral("report.docx"), deflatedZip(QStringLiteral("word/document.xml"), wordXml({"One & two", "", "Three"})),
         TranslateInputFormat::docx, {QStringLiteral("One & two"), QStringLiteral("Three")}},
        {QStringLiteral("three.pdf"), {}, TranslateInputFormat::pdf, {QStringLiteral("Alpha page"), QStringLiteral("Gamma page")}},
        {QStringLiteral("talk.SRT"), "1\r\n00:00:01,000 --> 00:00:02,000\r\nHello\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\nWorld\r\n",
         TranslateInputFormat::srt, {QStringLiteral("Hello"), QStringLiteral("World")}},
        {QStringLiteral("talk.vtt"), "WEBVTT\n\n00:01.000 --> 00:02.000\nBonjour\n", TranslateInputFormat::vtt,
         {QStringLiteral("Bonjour")}},
    };
    // Each case goes through the same three checks: the format found from the file name, the
    // segments in order, and cues present exactly when the format is a subtitle one. Names such as
    // notes.TXT and talk.SRT show that the extension's case does not matter.
    for (const auto &c : cases) {
        const QString file = c.bytes.isEmpty() ? path(c.file) : writeFile(c.file, c.bytes);
        const TranslatableDocument document = DocumentTranslator::parse(file);
        EXPECT_EQ(document.input, c.format) << c.file.toStdString();
        EXPECT_EQ(document.segments, c.segments) << c.file.toStdString();
        EXPECT_EQ(document.cues.isEmpty(), !TranslateInputFormats::isSubtitle(c.format)) << c.file.toStdString();
    }
}

// Pairs each bad input with the exact sentence expected. Two rows have no bytes for different
// reasons: locked.pdf was written by the encrypt step, while missing.txt is never created and
// stands for an absent file.
TEST_F(DocumentParse, EachFailureHasItsSentence)
{
    ASSERT_TRUE(PdfFixtures::writeDocument(path(QStringLiteral("plain.pdf")), PdfFixtures::textPages({QStringLiteral("Secret")})));
    ASSERT_TRUE(PdfFixtures::encrypt(path(QStringLiteral("plain.pdf")), path(QStringLiteral("locked.pdf")),
                                     QStringLiteral("user"), QStringLiteral("owner")));
    const struct {
        QString file;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {QStringLiteral("book.epub"), "anything", QStringLiteral("Pellovane can't translate this kind of file yet.")},
        {QStringLiteral("blank.txt"), " \n\n\t\n", QStringLiteral("This document has no text to translate.")},
        {QStringLiteral("broken.rtf"), "not rtf at all", QStringLiteral("Pellovane couldn't read this RTF file.")},
        {QStringLiteral("broken.docx"), "PK but not really", QStringLiteral("Pellovane couldn't read this Word document.")},
        {QStringLiteral("broken.pdf"), "%PDF-1.4 garbage", QStringLiteral("Pellovane couldn't read this PDF.")},
        {QStringLiteral("locked.pdf"), {}, QStringLiteral("This PDF is password-protected. Open it with its password, then try again.")},
        {QStringLiteral("empty.srt"), "no cues here\n\nnor here", QStringLiteral("Pellovane couldn't find any captions in this file.")},
        {QStringLiteral("missing.txt"), {}, QStringLiteral("Pellovane couldn't read this document.")},
    };
    for (const auto &c : cases) {
        const QString file = c.bytes.isEmpty() ? path(c.file) : writeFile(c.file, c.bytes);
        EXPECT_EQ(messageOf(file), c.message) << c.file.toStdString();
    }
}

TEST_F(DocumentParse, AWordDocumentThatInflatesBeyondTheCapIsRefused)
{
    // 80 MiB of one repeated paragraph deflates to well under a megabyte.
    const QByteArray paragraph = "<w:p><w:r><w:t>" + QByteArray(1024, 'x') + "</w:t></w:r></w:p>";
    QByteArray xml = "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";
    // Each paragraph is 15 + 1024 + 18 = 1057 bytes, so 81,920 copies come to about 82.6 MiB. The
    // limit therefore has to act on the inflated size, since the file itself is small.
    xml += paragraph.repeated(80 * 1024);
    xml += "</w:body></w:document>";
    const QByteArray bomb = deflatedZip(QStringLiteral("word/document.xml"), xml);
    // Guards the premise: if the archive were large on disk, a refusal would say nothing about
    // inflation.
    ASSERT_LT(bomb.size(), 1024 * 1024);
    EXPECT_EQ(messageOf(writeFile(QStringLiteral("bomb.docx"), bomb)), QStringLiteral("Pellovane couldn't read this Word document."));
}

class TextExportTest : public TestSandbox {};

// Writes the same text as plain Markdown and as a Word document. The plain file must match
// exactly, control character included, while the Word file is checked first by unzip and then by
// the parser.
TEST_F(TextExportTest, WritesTextAndWordDocumentsThatReadBack)
{
    const QString text = QStringLiteral("# Meeting notes\n\n- **Ana** — ship it\tnow\nÜnïcødé & <tags>\u0001");
    const QString markdown = path(QStringLiteral("notes.md"));
    TextExport::write(text, markdown, false);
    QFile written(markdown);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()), text);

    const QString word = path(QStringLiteral("notes.docx"));
    TextExport::write(text, word, true);
    const ExternalTools::Result check = ExternalTools::run(QStringLiteral("unzip"), {QStringLiteral("-t"), word});
    EXPECT_TRUE(check.ok()) << check.standardOutput.toStdString() << check.standardError.toStdString();
    const ExternalTools::Result xml =
        ExternalTools::run(QStringLiteral("unzip"), {QStringLiteral("-p"), word, QStringLiteral("word/document.xml")});
    ASSERT_TRUE(xml.ok());
    // The text has four lines, one of them blank, and each becomes one paragraph. Both spellings
    // are counted because an empty paragraph may be written as a self-closing tag.
    EXPECT_EQ(xml.standardOutput.count("<w:p>") + xml.standardOutput.count("<w:p/>"), 4);
    // Read back through the reader: one paragraph per line, the control character left out.
    EXPECT_EQ(DocumentTranslator::parse(word).segments,
              (QStringList{QStringLiteral("# Meeting notes"),
                           QStringLiteral("- **Ana** — ship it\tnow Ünïcødé & <tags>")}));
}

// The parent folder does not exist, so both the plain and the Word path must fail with
// FileSystemError. The final listing also catches a temporary file left elsewhere in the sandbox
// root.
TEST_F(TextExportTest, AFailedWriteThrowsAndLeavesNothing)
{
    const QString target = path(QStringLiteral("no-such-folder/notes.md"));
    for (const bool docx : {false, true}) {
        EXPECT_THROW(TextExport::write(QStringLiteral("text"), target, docx), FileSystemError);
        EXPECT_FALSE(QFile::exists(target));
    }
    EXPECT_EQ(QDir(root()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
}

} // namespace
