/*
 * Runs whole document translations with a fake engine and reads the written files back.
 * DocumentTranslation::translate takes a source, an output folder, options, an engine function and
 * a cancel token, and returns the path it wrote. The fake prefixes each segment with the language
 * code, so the output shows where one segment ends and the next begins. Failing runs are checked
 * for the message and for leaving the output folder empty, and an existing file must stay as it
 * was.
 */
#include "Tools/Language/DocumentTranslation.h"
#include "Tools/Language/DocumentTranslator.h"

#include "Engine/FileSystemError.h"
#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Language/WordDocument.h"
#include "Support/ExternalTools.h"
#include "Support/PdfFixtures.h"
#include "Support/TestSandbox.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A missing file reads as empty, so comparisons need expected bytes that are not empty to prove
// anything.
QByteArray contentsOf(const QString &file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

/// The paragraphs of a Word document as `unzip` and the XML itself show them, independently of our reader.
QStringList wordParagraphs(const QString &file)
{
    // unzip's own archive test has to pass first, so a damaged container fails here and not as
    // puzzling text further on.
    EXPECT_EQ(ExternalTools::run(QStringLiteral("unzip"), {QStringLiteral("-tq"), file}).exitCode, 0);
    const QString xml = QString::fromUtf8(
        ExternalTools::run(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("word/document.xml")}).standardOutput);
    QStringList paragraphs;
    // The space or bracket after "w:p" keeps longer tag names such as "w:pPr" from matching as a
    // paragraph. The second form catches empty paragraphs, which become empty strings in the list.
    static const QRegularExpression paragraph(QStringLiteral("<w:p[ >].*?</w:p>|<w:p/>"));
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    for (const QRegularExpressionMatch &match : paragraph.globalMatch(xml))
        paragraphs.append(match.captured(0).remove(tag));
    return paragraphs;
}

/// The fake engine: each segment tagged with the language's code, the calls recorded.
struct FakeEngine {
    // Shared, so that the copies held by the returned function add to the same list the test
    // reads, even if the FakeEngine itself was a temporary.
    std::shared_ptr<QList<QStringList>> calls = std::make_shared<QList<QStringList>>();
    // How many segments to leave out at the end of each reply. It must not exceed the number of
    // segments in a call, or the resize below would get a negative size.
    int drop = 0;

    SegmentTranslator translator() const
    {
        // Captures copies instead of the object, so the function stays valid after the FakeEngine
        // is gone.
        return [calls = calls, drop = drop](const QStringList &segments, TranslateLanguage target, const CancelToken &) {
            calls->append(segments);
            QStringList out;
            for (const QString &segment : segments)
                out.append(TranslateLanguages::code(target) + QLatin1Char(':') + segment);
            out.resize(out.size() - drop);
            return out;
        };
    }
};

class Translation : public TestSandbox {
protected:
    QString outputFolder()
    {
        QDir().mkpath(path(QStringLiteral("out")));
        return path(QStringLiteral("out"));
    }

    // Translates with the default options, Spanish as a Word document, and turns the outcome into
    // a string. Only ToolError is caught; other exceptions pass through to the test.
    QString errorOf(const QString &source, const SegmentTranslator &translator)
    {
        try {
            DocumentTranslation::translate(source, outputFolder(), {}, translator, CancelToken::none());
        } catch (const ToolError &error) {
            return error.userMessage();
        }
        // Can't be mistaken for a real message, so an unexpected success shows up in the
        // comparison.
        return QStringLiteral("(no error)");
    }
};

TEST(TranslateOutputName, KeepsSubtitleFormatsAndNamesTheLanguage)
{
    const TranslateOptions frenchWord{TranslateLanguage::french, TranslateOutputFormat::docx};
    const TranslateOptions portugueseText{TranslateLanguage::portuguese, TranslateOutputFormat::txt};
    // Subtitles keep their own format whatever the options ask for, so "Talk.vtt" stays .vtt under
    // a text option. Only the last suffix goes, as "a.b.pdf" shows, and the new one is lower case
    // even for "talk.SRT".
    const struct {
        QString source;
        TranslateInputFormat input;
        TranslateOptions options;
        QString name;
    } cases[] = {
        {QStringLiteral("/in/Notes.md"), TranslateInputFormat::md, frenchWord, QStringLiteral("Notes (French).docx")},
        {QStringLiteral("/in/Talk.vtt"), TranslateInputFormat::vtt, portugueseText, QStringLiteral("Talk (Portuguese (Brazil)).vtt")},
        {QStringLiteral("/in/talk.SRT"), TranslateInputFormat::srt, frenchWord, QStringLiteral("talk (French).srt")},
        {QStringLiteral("/in/REPORT.TXT"), TranslateInputFormat::txt, portugueseText, QStringLiteral("REPORT (Portuguese (Brazil)).txt")},
        {QStringLiteral("/in/a.b.pdf"), TranslateInputFormat::pdf, {}, QStringLiteral("a.b (Spanish).docx")},
        {QStringLiteral("/in/letter.rtf"), TranslateInputFormat::rtf, {TranslateLanguage::chineseSimplified, TranslateOutputFormat::txt},
         QStringLiteral("letter (Chinese (Simplified)).txt")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DocumentTranslator::outputName(c.source, c.input, c.options), c.name) << c.source.toStdString();
}

TEST(TranslateSettings, StoredStringsRoundTrip)
{
    EXPECT_EQ(TranslateLanguages::allCases().size(), 20);
    for (const TranslateLanguage language : TranslateLanguages::allCases())
        EXPECT_EQ(TranslateLanguages::fromString(TranslateLanguages::code(language)), language);
    EXPECT_EQ(TranslateLanguages::code(TranslateLanguage::chineseTraditional), QStringLiteral("zh-Hant"));
    // A bare "pt" is no stored code, so a shortened code is refused and not matched to Portuguese.
    EXPECT_EQ(TranslateLanguages::fromString(QStringLiteral("pt")), std::nullopt);
    EXPECT_EQ(TranslateOutputFormats::fromString(QStringLiteral("txt")), TranslateOutputFormat::txt);
    // Rich text can be read, but it is no output format.
    EXPECT_EQ(TranslateOutputFormats::fromString(QStringLiteral("rtf")), std::nullopt);
    EXPECT_EQ((TranslateOptions{}), (TranslateOptions{TranslateLanguage::spanish, TranslateOutputFormat::docx}));
}

TEST_F(Translation, WritesEachInputFormatBack)
{
    const QString srt = QStringLiteral("1\n00:00:01,000 --> 00:00:02,500\nHello there\n\n"
                                       "2\n00:00:03,000 --> 00:00:04,000\nGood <b>bye</b>\n");
    const QString vtt = QStringLiteral("WEBVTT\n\nNOTE a note\n\n00:01.000 --> 00:02.500 align:start\nHello there\n");
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("in"))));
    // The PDF is written by the fixture and not from bytes in the table, so its folder must exist
    // beforehand.
    ASSERT_TRUE(PdfFixtures::writeDocument(path(QStringLiteral("in/paper.pdf")),
                                           PdfFixtures::textPages({QStringLiteral("First page"), QStringLiteral("Second page")})));
    const TranslateOptions asText{TranslateLanguage::german, TranslateOutputFormat::txt};
    const TranslateOptions asWord{TranslateLanguage::german, TranslateOutputFormat::docx};

    // Lines within a paragraph join with a space, and Word output puts an empty paragraph between
    // two others, hence the "||". The SRT row asks for Word and still gives .srt. In the VTT row
    // the note and the align setting disappear, and the times gain their hours: 00:01.000 becomes
    // 00:00:01.000.
    const struct {
        QString source;
        QByteArray bytes; // empty: made above
        TranslateOptions options;
        QString output;
        QString expected; // the written text; for a Word document its paragraphs joined by "|"
    } cases[] = {
        {QStringLiteral("in/notes.txt"), "One\ntwo.\n\n\nThree.", asText, QStringLiteral("notes (German).txt"),
         QStringLiteral("de:One two.\n\nde:Three.")},
        {QStringLiteral("in/readme.md"), "# Title\n\nBody *text*", asWord, QStringLiteral("readme (German).docx"),
         QStringLiteral("de:# Title||de:Body *text*")},
        {QStringLiteral("in/letter.rtf"), "{\\rtf1\\ansi Dear Ann,\\par\\par Thanks.}", asText,
         QStringLiteral("letter (German).txt"), QStringLiteral("de:Dear Ann,\n\nde:Thanks.")},
        {QStringLiteral("in/memo.docx"), WordDocument::documentBytes(QStringLiteral("Memo\n\nAll hands")), asWord,
         QStringLiteral("memo (German).docx"), QStringLiteral("de:Memo||de:All hands")},
        {QStringLiteral("in/paper.pdf"), {}, asText, QStringLiteral("paper (German).txt"),
         QStringLiteral("de:First page\n\nde:Second page")},
        {QStringLiteral("in/talk.srt"), srt.toUtf8(), asWord, QStringLiteral("talk (German).srt"),
         QStringLiteral("1\n00:00:01,000 --> 00:00:02,500\nde:Hello there\n\n"
                        "2\n00:00:03,000 --> 00:00:04,000\nde:Good <b>bye</b>\n\n")},
        {QStringLiteral("in/talk.vtt"), vtt.toUtf8(), asText, QStringLiteral("talk (German).vtt"),
         QStringLiteral("WEBVTT\n\n00:00:01.000 --> 00:00:02.500\nde:Hello there\n\n")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source.toStdString());
        const QString source = c.bytes.isEmpty() ? path(c.source) : writeFile(c.source, c.bytes);
        // Taken before the run, so the last check of the loop can show that translating left the
        // source unchanged.
        const QByteArray before = contentsOf(source);
        const QString written = DocumentTranslation::translate(source, outputFolder(), c.options,
                                                               FakeEngine().translator(), CancelToken::none());
        EXPECT_EQ(written, QDir(outputFolder()).filePath(c.output));
        if (c.output.endsWith(QStringLiteral(".docx")))
            EXPECT_EQ(wordParagraphs(written).join(QLatin1Char('|')), c.expected);
        else
            EXPECT_EQ(QString::fromUtf8(contentsOf(written)), c.expected);
        EXPECT_EQ(contentsOf(source), before);
    }
}

TEST_F(Translation, FailsRatherThanLoseSegments)
{
    const QString srt = writeFile(QStringLiteral("talk.srt"), "1\n00:00:01,000 --> 00:00:02,000\nOne\n\n"
                                                              "2\n00:00:03,000 --> 00:00:04,000\nTwo\n");
    const QString txt = writeFile(QStringLiteral("notes.txt"), "One.\n\nTwo.");
    FakeEngine shortEngine;
    // Two segments go in and one comes back. Writing that would lose text or put it under the
    // wrong cue, so the whole document has to fail.
    shortEngine.drop = 1;

    EXPECT_EQ(errorOf(srt, shortEngine.translator()), QStringLiteral("This document couldn't be translated."));
    EXPECT_EQ(errorOf(txt, shortEngine.translator()), QStringLiteral("This document couldn't be translated."));
    // Must come before the file placed in this folder further down.
    EXPECT_TRUE(QDir(outputFolder()).isEmpty());

    FakeEngine engine;
    // Empty braces make an empty function, which stands for having no engine at all.
    EXPECT_EQ(errorOf(txt, {}), QStringLiteral("Needs a translation engine."));
    EXPECT_FALSE(DocumentTranslation::isAvailable({}));
    EXPECT_TRUE(DocumentTranslation::isAvailable(engine.translator()));
    EXPECT_EQ(errorOf(writeFile(QStringLiteral("book.epub"), "x"), engine.translator()),
              QStringLiteral("Pellovane can't translate this kind of file yet."));
    // The unsupported file was the only one given to this engine so far, so an empty list shows
    // that it was refused before any segment was sent.
    EXPECT_TRUE(engine.calls->isEmpty());

    // An existing file of the output's name is never replaced.
    writeFile(QStringLiteral("out/notes (Spanish).docx"), "keep me");
    // The file placed above has exactly the name that notes.txt gets with the default options, so
    // the write has to collide with it.
    EXPECT_THROW(DocumentTranslation::translate(txt, outputFolder(), {}, engine.translator(), CancelToken::none()),
                 FileSystemError);
    EXPECT_EQ(contentsOf(path(QStringLiteral("out/notes (Spanish).docx"))), QByteArray("keep me"));
}

TEST_F(Translation, CancelledBeforeWritingLeavesNothing)
{
    const QString txt = writeFile(QStringLiteral("notes.txt"), "One.");
    CancelToken cancel;
    // Cancels the test's token and still returns every segment. The reply is complete, so only a
    // look at the token after the engine call can stop the file from being written.
    const SegmentTranslator cancelling = [&cancel](const QStringList &segments, TranslateLanguage, const CancelToken &) {
        cancel.cancel();
        return segments;
    };
    EXPECT_THROW(DocumentTranslation::translate(txt, outputFolder(), {}, cancelling, cancel), Cancelled);
    EXPECT_TRUE(QDir(outputFolder()).isEmpty());
}

} // namespace
