/*
 * Numbers small generated PDFs and reads the results back with other tools, so the stamping is
 * judged from outside. In the usual path a source is written into the sandbox, number() stamps it
 * into output(), and that file is inspected through pdftotext, pdfinfo or qpdf. The first two
 * tests touch no PDF and pin the label strings and the baseline arithmetic. The failure and cancel
 * tests take a missing output file as proof that nothing was left behind, so they must not follow
 * a successful run in the same sandbox. The last test goes through the job and writes into a
 * staging folder instead.
 */
#include "Tools/PDF/PageNumbers/PageNumbersJob.h"
#include "Tools/PDF/PageNumbers/PdfPageNumberer.h"

#include "Support/ExternalTools.h"
#include "Support/PdfFixtures.h"
#include "Support/ProgressLog.h"
#include "Support/TestSandbox.h"
#include "PdfTextBoxes.h"
#include "PdfToolTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

#include <limits>

namespace {

using PdfFixtures::Document;
using PdfFixtures::Page;
using PdfToolTestSupport::toolErrorOf;

// US Letter in PDF points, 72 to the inch: 8.5 × 72 = 612 and 11 × 72 = 792.
const QSizeF kLetter(612, 792);

class PageNumbersTest : public TestSandbox {
protected:
    // One fixed path per sandbox, so a second run in the same test writes over the first. The
    // space in the name sends a path with a space through the numberer and the command line tools.
    QString output() const { return path(QStringLiteral("out numbered.pdf")); }

    void number(const QString &source, const PageNumberOptions &options,
                const std::optional<QString> &password = std::nullopt, ProgressLog *log = nullptr,
                const CancelToken &cancel = CancelToken::none())
    {
        // Takes the reports when the caller passes no log, so the numberer gets a working callback
        // either way. It is a local of this method so that it outlives the call reporting into it.
        ProgressLog ignored;
        PdfPageNumberer::addNumbers(QUrl::fromLocalFile(source), QUrl::fromLocalFile(output()), options, password,
                                    (log ? log : &ignored)->sink(), cancel);
    }

    // Blank pages, so every word pdftotext finds is a stamped number.
    QString blankPages(const QString &name, QList<Page> pages)
    {
        // A failed write is reported with EXPECT_TRUE because this method returns a value:
        // ASSERT_TRUE expands to a plain return and would not compile here. The path is returned
        // even then, and the test goes on.
        const QString file = path(name);
        EXPECT_TRUE(PdfFixtures::writeDocument(file, Document(std::move(pages))));
        return file;
    }
};

TEST_F(PageNumbersTest, FormatsCountFromTheStartNumber)
{
    // The field last is the number on the final page, not the page count. The plain and pageN
    // labels leave it out, as the rows with 7 and 12 show.
    struct Case {
        PageNumberFormat format;
        qint64 number, last;
        QString text;
    };
    // The row with 1234567 guards against digit grouping such as 1,234,567. The row with 16 and 16
    // covers the final page, where both numbers meet.
    const QList<Case> cases{
        {PageNumberFormat::plain, 7, 12, "7"},
        {PageNumberFormat::pageN, 7, 12, "Page 7"},
        {PageNumberFormat::ofTotal, 16, 16, "16 of 16"},
        {PageNumberFormat::slash, 7, 12, "7 / 12"},
        {PageNumberFormat::plain, 1234567, 1234567, "1234567"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PageNumberFormats::string(c.format, c.number, c.last), c.text);
    // Goes through allCases(), so a format added there is covered without a new row.
    for (const PageNumberFormat format : PageNumberFormats::allCases())
        EXPECT_EQ(PageNumberFormats::fromString(PageNumberFormats::toString(format)), format);
    // Names are matched with their case: the capital P makes this one unknown, which gives nullopt
    // and not a default format.
    EXPECT_EQ(PageNumberFormats::fromString(QStringLiteral("Plain")), std::nullopt);
}

TEST_F(PageNumbersTest, BaselineFollowsTheMarginsAndTheFontExtent)
{
    // A line 20 points wide with ascent 9 and descent 3 on a US Letter page.
    struct Case {
        PageNumberPosition position;
        // Where the text starts, in PDF coordinates: y grows upwards from the bottom edge, so the
        // top positions have the larger y.
        QPointF origin;
    };
    // The margin is 28 points. At the bottom the descent is added, 28 + 3 = 31; at the top the
    // ascent is taken off, 792 - 28 - 9 = 755. Across the page, left is 28, the centre is (612 -
    // 20) / 2 = 296 and right is 612 - 28 - 20 = 564.
    const QList<Case> cases{
        {PageNumberPosition::bottomLeft, {28, 31}},   {PageNumberPosition::bottomCenter, {296, 31}},
        {PageNumberPosition::bottomRight, {564, 31}}, {PageNumberPosition::topLeft, {28, 755}},
        {PageNumberPosition::topCenter, {296, 755}},  {PageNumberPosition::topRight, {564, 755}},
    };
    // Exact comparison works because origins come out as whole points. In the check after the loop
    // x is (101 - 20) / 2 = 40.5, which gives 41, and y is 28 + 2.5 = 30.5, which gives 31.
    for (const Case &c : cases)
        EXPECT_EQ(PdfPageNumberer::baselineOrigin(c.position, kLetter, 20, 9, 3), c.origin)
            << PageNumberPositions::toString(c.position).toStdString();
    // Halves round away from zero.
    EXPECT_EQ(PdfPageNumberer::baselineOrigin(PageNumberPosition::bottomCenter, QSizeF(101, 100), 20, 9, 2.5),
              QPointF(41, 31));
}

TEST_F(PageNumbersTest, EveryPositionAndFormatLandsWhereItShould)
{
    const QString source = blankPages(QStringLiteral("letter.pdf"), {Page({}, kLetter), Page({}, kLetter), Page({}, kLetter)});
    struct Expected {
        PageNumberFormat format;
        QStringList texts; // per page, start at 5
    };
    // Three pages starting at 5 end at 5 + 3 - 1 = 7, so the total shown is that last number and
    // not the page count of 3.
    const QList<Expected> formats{
        {PageNumberFormat::plain, {"5", "6", "7"}},
        {PageNumberFormat::pageN, {"Page 5", "Page 6", "Page 7"}},
        {PageNumberFormat::ofTotal, {"5 of 7", "6 of 7", "7 of 7"}},
        {PageNumberFormat::slash, {"5 / 7", "6 / 7", "7 / 7"}},
    };
    for (const PageNumberPosition position : PageNumberPositions::allCases()) {
        for (const Expected &expected : formats) {
            SCOPED_TRACE(QStringLiteral("%1 %2")
                             .arg(PageNumberPositions::toString(position), PageNumberFormats::toString(expected.format))
                             .toStdString());
            // Each pass overwrites the previous output, so the file has to be read back before the
            // next pair runs.
            number(source, PageNumberOptions{position, expected.format, PageNumberSize::large, 5});
            ASSERT_TRUE(PdfFixtures::qpdfCheck(output()));
            const auto pages = PdfTextBoxes::read(output());
            // The loop below indexes up to 2, so a wrong count must end the test here.
            ASSERT_EQ(pages.size(), 3);
            for (int index = 0; index < 3; ++index) {
                // The source pages were blank, so equality also proves that no text besides the
                // label was added.
                EXPECT_EQ(pages[index].text(), expected.texts[index]);
                EXPECT_EQ(pages[index].size, kLetter);
                // Box coordinates run down from the top edge, unlike those of baselineOrigin().
                // The bottom margin is therefore checked at 792 - 28 = 764 and the top one at 28.
                const QRectF box = pages[index].bounds();
                // The label's width changes with format and number, so just the point its
                // alignment anchors can be compared with a fixed value: the left edge at 28, the
                // right edge at 584 or the middle at 306.
                switch (PageNumberPositions::alignment(position)) {
                case Qt::AlignLeft:
                    EXPECT_NEAR(box.left(), 28, 1.5);
                    break;
                case Qt::AlignRight:
                    EXPECT_NEAR(box.right(), 612 - 28, 1.5);
                    break;
                default:
                    EXPECT_NEAR(box.center().x(), 306, 1.5);
                }
                // The line's extent (ascent above, descent below the baseline) keeps 28 points off the edge.
                if (PageNumberPositions::isAtBottom(position))
                    EXPECT_NEAR(box.bottom(), 792 - 28, 2.5);
                else
                    EXPECT_NEAR(box.top(), 28, 2.5);
            }
        }
    }
}

TEST_F(PageNumbersTest, TurnedPagesAreNumberedAsShown)
{
    // The second and third pages share one stored size and differ in their turn, which separates
    // the effect of rotation from that of size.
    Document document({Page({}, kLetter, 90), Page({}, QSizeF(300, 200), 270), Page({}, QSizeF(300, 200))});
    const QString source = path(QStringLiteral("turned.pdf"));
    ASSERT_TRUE(PdfFixtures::writeDocument(source, document));
    // The bottom right corner depends on both the shown width and the shown height, so using the
    // stored sides of a turned page would put the number in the wrong place.
    number(source, PageNumberOptions{PageNumberPosition::bottomRight, PageNumberFormat::plain, PageNumberSize::small, 1});
    const auto pages = PdfTextBoxes::read(output());
    ASSERT_EQ(pages.size(), 3);
    // A quarter turn swaps the sides: 612 × 792 turned by 90 shows as 792 × 612, and 300 × 200
    // turned by 270 shows as 200 × 300. On the first page the number must therefore end near x =
    // 764 and y = 584.
    const QList<QSizeF> shown{QSizeF(792, 612), QSizeF(200, 300), QSizeF(300, 200)};
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        // pdftotext gives word boxes on the page as shown (its reported page size is the stored one).
        ASSERT_EQ(pages[index].words.size(), 1);
        const QRectF box = pages[index].bounds();
        EXPECT_NEAR(box.right(), shown[index].width() - 28, 1.5);
        EXPECT_NEAR(box.bottom(), shown[index].height() - 28, 2.5);
        // A digit standing upright is taller than wide; turned on its side it would be the other way round.
        EXPECT_GT(box.height(), box.width());
    }
}

TEST_F(PageNumbersTest, KeepsFormsOutlineAndInformation)
{
    // The field is on a page that gets a number, so stamping has to add content there without
    // dropping the field.
    Page withField({}, kLetter);
    withField.formField = true;
    Document document({withField, Page({}, kLetter)});
    document.outline = {PdfFixtures::Bookmark(QStringLiteral("Chapter"), 1)};
    document.title = QStringLiteral("Quarterly report");
    const QString source = path(QStringLiteral("form.pdf"));
    ASSERT_TRUE(PdfFixtures::writeDocument(source, document));
    number(source, PageNumberOptions{});
    ASSERT_TRUE(PdfFixtures::qpdfCheck(output()));
    const QString info = QString::fromUtf8(
        ExternalTools::runOrFail(QStringLiteral("pdfinfo"), {output()}).standardOutput);
    EXPECT_TRUE(info.contains(QStringLiteral("Quarterly report"))) << info.toStdString();
    // pdfinfo pads its values into a column, so the pattern accepts any run of spaces after the
    // label.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Form:\\s+AcroForm")))) << info.toStdString();
    // Asking qpdf for one JSON key limits the text to that part of the document, so a match cannot
    // come from elsewhere in the file.
    const QString outline = QString::fromUtf8(
        ExternalTools::runOrFail(QStringLiteral("qpdf"), {QStringLiteral("--json"), QStringLiteral("--json-key=outlines"), output()})
            .standardOutput);
    EXPECT_TRUE(outline.contains(QStringLiteral("Chapter"))) << outline.toStdString();
    const QString fields = QString::fromUtf8(
        ExternalTools::runOrFail(QStringLiteral("qpdf"), {QStringLiteral("--json"), QStringLiteral("--json-key=acroform"), output()})
            .standardOutput);
    // /Tx is the PDF type of a text field. The AcroForm line above shows that the document has a
    // form; this shows that the field itself is still in it.
    EXPECT_TRUE(fields.contains(QStringLiteral("\"fieldtype\": \"/Tx\""))) << fields.toStdString();
}

TEST_F(PageNumbersTest, LockedSourceWithItsPasswordGivesAnOpenCopy)
{
    const auto bad = PdfToolTestSupport::makeBadInputs(root());
    ProgressLog log;
    number(bad.locked, PageNumberOptions{}, PdfToolTestSupport::lockedPassword, &log);
    // No password is passed here, so a copy that was still locked would fail this check.
    EXPECT_EQ(PdfFixtures::qpdfPageCount(output()), 3);
    const auto pages = PdfTextBoxes::read(output());
    ASSERT_EQ(pages.size(), 3);
    const QStringList sourceTexts{QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")};
    for (int index = 0; index < 3; ++index) {
        QStringList words;
        for (const auto &word : pages[index].words)
            words.append(word.text);
        // Sorting keeps the check independent of where the number falls in reading order. Digits
        // sort before letters, so the first page gives "1", "One".
        words.sort();
        EXPECT_EQ(words, (QStringList{QString::number(index + 1), sourceTexts[index]}));
    }
    ASSERT_FALSE(log.values.isEmpty());
    // Progress may repeat a value but must not go back, and it has to end at exactly 1.0.
    EXPECT_TRUE(std::is_sorted(log.values.begin(), log.values.end()));
    EXPECT_EQ(log.values.last(), 1.0);
}

TEST_F(PageNumbersTest, FailuresNameWhatWentWrong)
{
    const auto bad = PdfToolTestSupport::makeBadInputs(root());
    const QString good = blankPages(QStringLiteral("good.pdf"), {Page(), Page()});
    struct Case {
        const char *name;
        QString source;
        std::optional<QString> password;
        qint64 startAt;
        QString message;
    };
    // A wrong password is reported with the same message as none at all. The last row uses a
    // readable two-page file and starts at the largest qint64, so the second page would need a
    // number one above what the type can hold.
    const QList<Case> cases{
        {"notPdf", bad.notPdf, std::nullopt, 1, "Pellovane couldn't read this PDF."},
        {"truncated", bad.truncated, std::nullopt, 1, "Pellovane couldn't read this PDF."},
        {"missing", path(QStringLiteral("gone.pdf")), std::nullopt, 1, "Pellovane couldn't read this PDF."},
        {"noPages", bad.noPages, std::nullopt, 1, "This PDF has no pages."},
        {"lockedNoPassword", bad.locked, std::nullopt, 1,
         "This PDF is password-protected. Open it with its password, then try again."},
        {"lockedWrongPassword", bad.locked, QStringLiteral("nope"), 1,
         "This PDF is password-protected. Open it with its password, then try again."},
        {"numbersOverflow", good, std::nullopt, std::numeric_limits<qint64>::max(),
         "The page numbers would not fit in a whole number."},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(toolErrorOf([&] { number(c.source, PageNumberOptions{.startAt = c.startAt}, c.password); }), c.message)
            << c.name;
        // The rows share one output path, so a file left by one of them would fail the rows after
        // it as well.
        EXPECT_FALSE(QFileInfo::exists(output())) << c.name;
    }
}

TEST_F(PageNumbersTest, CancelDuringTheRunLeavesNothing)
{
    const QString source = blankPages(QStringLiteral("four.pdf"), {Page(), Page(), Page(), Page()});
    CancelToken cancel;
    // Cancels from inside the run, at the first progress report, and not before it starts. Later
    // reports would cancel again, which changes nothing for the test.
    const ProgressCallback cancelOnFirst = [&cancel](double) { cancel.cancel(); };
    // The numberer is called directly because number() accepts a log, not a callback of the test's
    // own.
    EXPECT_THROW(PdfPageNumberer::addNumbers(QUrl::fromLocalFile(source), QUrl::fromLocalFile(output()),
                                             PageNumberOptions{}, std::nullopt, cancelOnFirst, cancel),
                 Cancelled);
    EXPECT_FALSE(QFileInfo::exists(output()));
}

TEST_F(PageNumbersTest, JobWritesTheNumberedCopyUnderItsName)
{
    const QString source = blankPages(QStringLiteral("Brochure.pdf"), {Page(), Page()});
    const PageNumbersJob job(PdfToolTestSupport::pdfItem(source), PageNumberOptions{}, std::nullopt);
    // The suffix goes in front of the extension, and the name is derived from the source alone,
    // before anything is written.
    EXPECT_EQ(PageNumbersJob::outputName(job.source()), QStringLiteral("Brochure numbered.pdf"));
    EXPECT_EQ(job.jobClass(), JobClass::light);
    const QString staging = path(QStringLiteral("staging"));
    ASSERT_TRUE(QDir().mkpath(staging));
    const auto run = PdfToolTestSupport::runRecordingProgress(job, staging);
    const QString written = QDir(staging).filePath(QStringLiteral("Brochure numbered.pdf"));
    EXPECT_EQ(run.output.url, QUrl::fromLocalFile(written));
    EXPECT_EQ(run.output.byteSize, QFileInfo(written).size());
    // This also pins the default options: plain numbers that start at 1.
    EXPECT_EQ(PdfFixtures::pageTexts(written), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(run.fractions.last(), 1.0);
}

} // namespace
