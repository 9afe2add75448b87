/*
 * Runs text recognition over generated scans and checks where the recognised words end up, not
 * just that they exist. A source made by ScannedPdfFixture or PdfFixtures goes through ocr() into
 * output(), and pdftotext, pdfinfo and qpdf read the result. Pages without text gain an
 * invisible-to-the-test layer that is found by its words, while pages with text must keep their
 * content unchanged. The catalogue tests compare the language list with tesseract's own and then
 * pin the mappings on fixed lists. Tesseract and its English pack have to be installed for the
 * recognition tests to pass.
 */
#include "Tools/PDF/OCR/OCRLanguageCatalog.h"
#include "Tools/PDF/OCR/PdfOCRJob.h"
#include "Tools/PDF/OCR/PdfOCRProcessor.h"

#include "Support/ExternalTools.h"
#include "Support/PdfFixtures.h"
#include "Support/ProgressLog.h"
#include "Support/TestSandbox.h"
#include "PdfLinkFixture.h"
#include "PdfTextBoxes.h"
#include "PdfToolTestSupport.h"
#include "ScannedPdfFixture.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

using PdfToolTestSupport::toolErrorOf;

class PdfOCRTest : public TestSandbox {
protected:
    QString output() const { return path(QStringLiteral("out.pdf")); }

    // Leaves out the processor's last argument, the number of pages read at once, so tests that
    // depend on it call makeSearchable() themselves. A language of nullopt means Automatic.
    PdfOCRProcessor::Outcome ocr(const QString &source, const std::optional<QString> &language = std::nullopt,
                                 const std::optional<QString> &password = std::nullopt, ProgressLog *log = nullptr,
                                 const CancelToken &cancel = CancelToken::none())
    {
        ProgressLog ignored;
        return PdfOCRProcessor::makeSearchable(QUrl::fromLocalFile(source), QUrl::fromLocalFile(output()), language,
                                               password, (log ? log : &ignored)->sink(), cancel);
    }

    QString scanned(const QString &name, const QList<ScannedPdfFixture::Page> &pages)
    {
        const QString file = path(name);
        EXPECT_TRUE(ScannedPdfFixture::write(file, pages));
        return file;
    }
};

TEST_F(PdfOCRTest, PagesAreReadAt200DpiUpTo4000Pixels)
{
    struct Case {
        QSizeF page;
        double scale;
        QSize pixels;
    };
    // At 200 dpi a Letter page needs 612 × 200 / 72 = 1700 by 2200 pixels. The large page would
    // need about 9361 pixels on its long side, so the scale drops to 4000 / 3370 and the short
    // side becomes 2830. An empty page gets scale 1, which avoids a division by zero.
    const QList<Case> cases{
        {{612, 792}, 200.0 / 72.0, {1700, 2200}},
        {{2384, 3370}, 4000.0 / 3370.0, {2830, 4000}},
        {{0, 0}, 1.0, {0, 0}},
    };
    for (const Case &c : cases) {
        const double scale = PdfOCRProcessor::renderScale(c.page);
        EXPECT_DOUBLE_EQ(scale, c.scale);
        EXPECT_EQ(QSize(qRound(c.page.width() * scale), qRound(c.page.height() * scale)), c.pixels);
    }
}

TEST_F(PdfOCRTest, CatalogueListsTheInstalledPacksByName)
{
    using namespace OCRLanguageCatalog;
    // The packs tesseract itself lists, script detection aside.
    const ExternalTools::Result tesseract = ExternalTools::run(QStringLiteral("tesseract"), {QStringLiteral("--list-langs")});
    // Without a working tesseract there is nothing to compare with, so the test stops here and
    // shows its error text.
    ASSERT_TRUE(tesseract.ok()) << "tesseract --list-langs failed: " << tesseract.standardError.toStdString();
    QStringList listed = QString::fromUtf8(tesseract.standardOutput).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // removeFirst() below needs a non-empty list.
    ASSERT_FALSE(listed.isEmpty()) << "tesseract listed no languages";
    listed.removeFirst(); // "List of available languages in ..."
    listed.removeAll(QStringLiteral("osd"));
    QStringList packs = installedPacks();
    // Both lists are sorted because the two sources need not name the packs in the same order.
    std::sort(listed.begin(), listed.end());
    std::sort(packs.begin(), packs.end());
    EXPECT_EQ(packs, listed);
    EXPECT_EQ(supportedCodes(), codesFor(installedPacks()));
    EXPECT_TRUE(supportedCodes().contains(QStringLiteral("en-US")));

    const QList<Option> &all = options();
    // One more than the codes, for the Automatic entry that comes first and has no code.
    ASSERT_EQ(all.size(), supportedCodes().size() + 1);
    EXPECT_EQ(all.first().id(), QStringLiteral("auto"));
    EXPECT_EQ(all.first().name, QStringLiteral("Automatic"));
    // Sorting starts at the second entry: Automatic stays on top wherever its name would fall in
    // the alphabet.
    EXPECT_TRUE(std::is_sorted(all.begin() + 1, all.end(), [](const Option &a, const Option &b) { return a.name < b.name; }));
    // Skipping the first entry also makes the dereference valid, since Automatic is the one option
    // whose code is empty.
    for (const Option &option : all.mid(1))
        EXPECT_EQ(option.id(), *option.code);

    EXPECT_EQ(name(std::nullopt), QStringLiteral("Automatic"));
    EXPECT_EQ(name(QStringLiteral("en-US")), QStringLiteral("English"));
    // An unknown code is shown as Automatic and not as an empty name.
    EXPECT_EQ(name(QStringLiteral("xx-XX")), QStringLiteral("Automatic"));
}

TEST_F(PdfOCRTest, CatalogueFallsBackToEnglishAndMapsCodesToPacks)
{
    using namespace OCRLanguageCatalog;
    // With no packs at all the list still offers English, so the choice is never empty.
    EXPECT_EQ(codesFor({}), QStringList{QStringLiteral("en-US")});
    EXPECT_EQ(optionsFor(codesFor({})),
              (QList<Option>{{std::nullopt, QStringLiteral("Automatic")}, {QStringLiteral("en-US"), QStringLiteral("English")}}));
    // Codes keep the order of the packs. A pack that is not in the mapping, here xyz, serves as
    // its own code.
    EXPECT_EQ(codesFor({"eng", "chi_sim", "deu", "xyz"}), (QStringList{"en-US", "zh-Hans", "de-DE", "xyz"}));
    // Options are sorted by name and not by code, which moves Chinese ahead of English although
    // en-US comes first in the input. The unmapped xyz is its own name too.
    EXPECT_EQ(optionsFor({"en-US", "zh-Hans", "de-DE", "xyz"}),
              (QList<Option>{{std::nullopt, "Automatic"}, {"zh-Hans", "Chinese (Simplified)"}, {"en-US", "English"},
                             {"de-DE", "German"}, {"xyz", "xyz"}}));

    const QStringList installed{"eng", "deu", "jpn"};
    struct Case {
        std::optional<QString> code;
        QLocale user;
        QStringList packs;
    };
    // A chosen language gives its pack even when that is not installed, as zh-Hans shows; the run
    // then reports the problem. Automatic gives English plus the user's language if its pack is
    // installed. The match ignores the region, so de_AT finds deu, and en_GB gives eng once, not
    // twice.
    const QList<Case> cases{
        {QStringLiteral("de-DE"), QLocale(QStringLiteral("en_US")), {"deu"}},
        {QStringLiteral("zh-Hans"), QLocale(QStringLiteral("en_US")), {"chi_sim"}},
        {std::nullopt, QLocale(QStringLiteral("de_AT")), {"eng", "deu"}},
        {std::nullopt, QLocale(QStringLiteral("ja_JP")), {"eng", "jpn"}},
        {std::nullopt, QLocale(QStringLiteral("fr_FR")), {"eng"}}, // no French pack in this list
        {std::nullopt, QLocale(QStringLiteral("en_GB")), {"eng"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(packsFor(c.code, installed, c.user), c.packs) << c.code.value_or("auto").toStdString();
}

TEST_F(PdfOCRTest, ScannedPagesBecomeSearchableAndTextPagesStayAsTheyAre)
{
    // The scan goes first in the joined file, so page 1 has to be read and page 2 has to be left
    // alone.
    const QString scan = scanned(QStringLiteral("scan.pdf"), {{{QStringLiteral("INVOICE 12345")}}});
    const QString text = path(QStringLiteral("text.pdf"));
    ASSERT_TRUE(PdfFixtures::writeDocument(text, PdfFixtures::textPages({QStringLiteral("Already here")})));
    const QString mixed = path(QStringLiteral("mixed.pdf"));
    ASSERT_TRUE(ExternalTools::runOrFail(QStringLiteral("qpdf"), {QStringLiteral("--empty"), QStringLiteral("--pages"), scan, text,
                                                                  QStringLiteral("--"), mixed}).ok());
    ProgressLog log;
    const auto outcome = ocr(mixed, QStringLiteral("en-US"), std::nullopt, &log);
    EXPECT_EQ(outcome.byteSize, QFileInfo(output()).size());
    ASSERT_TRUE(PdfFixtures::qpdfCheck(output()));
    const QStringList texts = PdfFixtures::pageTexts(output());
    ASSERT_EQ(texts.size(), 2);
    // A substring is enough for the recognised page, while the untouched text page below must
    // match exactly.
    EXPECT_TRUE(texts[0].contains(QStringLiteral("INVOICE 12345"))) << texts[0].toStdString();
    EXPECT_EQ(texts[1], QStringLiteral("Already here"));
    // The page keeps its size; the words lie over the picture's letters, in the top half of the page.
    const auto pages = PdfTextBoxes::read(output());
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0].size, QSizeF(612, 792));
    // The centre is expected at x = 612 / 2 = 306 and y = 792 / 4 = 198, the middle of the top
    // half. The 30 points of slack allow for word boxes that do not fit the letters exactly.
    const QRectF words = pages[0].bounds();
    EXPECT_NEAR(words.center().x(), 306, 30);
    EXPECT_NEAR(words.center().y(), 198, 30);
    // The scanned page gained a layer; the text page's content is byte for byte the source's.
    EXPECT_NE(ScannedPdfFixture::pageContents(output(), 0), ScannedPdfFixture::pageContents(mixed, 0));
    // Comparing the content streams is stricter than comparing text: a page rewritten with the
    // same words would fail.
    EXPECT_EQ(ScannedPdfFixture::pageContents(output(), 1), ScannedPdfFixture::pageContents(mixed, 1));
    // Each page counts the same whether it was read or passed over: 0.95 × 1/2 = 0.475, then 0.95,
    // and 1.0 at the end.
    EXPECT_EQ(log.values, (QList<double>{0.475, 0.95, 1.0}));
}

// Pages read side by side come out as they do one after another: pdftotext reads the same text on every
// page, in page order.
TEST_F(PdfOCRTest, PagesReadSideBySideMatchTheSequentialRun)
{
    QList<ScannedPdfFixture::Page> pages;
    for (int page = 1; page <= 6; ++page) {
        // Both lines differ from page to page, from ORDER 111 to ORDER 666, so text placed on the
        // wrong page would be noticed.
        ScannedPdfFixture::Page scannedPage{{QStringLiteral("PAGE %1 OF SIX").arg(page), QStringLiteral("ORDER %1").arg(page * 111)}};
        scannedPage.grain = true;
        pages << scannedPage;
    }
    // Index 3 is page 4. A page without words in the middle shows whether later pages still land
    // in their own places.
    pages[3] = ScannedPdfFixture::Page{{}}; // a blank scan: read, but nothing found
    const QString scan = scanned(QStringLiteral("six.pdf"), pages);
    const QString alone = path(QStringLiteral("alone.pdf"));
    ProgressLog sequentialLog;
    // The final argument 1 reads one page at a time and gives the result that the parallel run is
    // held to.
    PdfOCRProcessor::makeSearchable(QUrl::fromLocalFile(scan), QUrl::fromLocalFile(alone), QStringLiteral("en-US"),
                                    std::nullopt, sequentialLog.sink(), CancelToken::none(), 1);
    ProgressLog parallelLog;
    // Six pages with four at a time means some pages have to wait, and pages may finish out of
    // order.
    PdfOCRProcessor::makeSearchable(QUrl::fromLocalFile(scan), QUrl::fromLocalFile(output()), QStringLiteral("en-US"),
                                    std::nullopt, parallelLog.sink(), CancelToken::none(), 4);
    ASSERT_TRUE(PdfFixtures::qpdfCheck(output()));
    const QStringList sequential = PdfFixtures::pageTexts(alone);
    const QStringList parallel = PdfFixtures::pageTexts(output());
    ASSERT_EQ(parallel.size(), 6);
    // Whole-list equality covers recognition mistakes too: both runs must make the same ones. The
    // loop below then checks that the shared result is right.
    EXPECT_EQ(parallel, sequential);
    for (int page = 1; page <= 6; ++page) {
        if (page == 4)
            EXPECT_TRUE(parallel[3].trimmed().isEmpty());
        else
            EXPECT_TRUE(parallel[page - 1].contains(QStringLiteral("PAGE %1 OF SIX").arg(page))) << parallel[page - 1].toStdString();
    }
    // Progress still climbs page by page, in order.
    EXPECT_EQ(parallelLog.values, sequentialLog.values);
    // Six page reports and the final 1.0. Equality with the sequential log means that pages
    // finishing early do not report ahead of their turn.
    EXPECT_EQ(parallelLog.values.size(), 7);
}

TEST_F(PdfOCRTest, TurnedScanIsReadUpright)
{
    // The flag after the size stores the picture turned, with a page rotation that shows it
    // upright.
    const QString scan = scanned(QStringLiteral("turned.pdf"), {{{QStringLiteral("INVOICE 12345")}, QSizeF(612, 792), true}});
    ocr(scan);
    const auto pages = PdfTextBoxes::read(output());
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].text().contains(QStringLiteral("INVOICE 12345"))) << pages[0].text().toStdString();
    // Shown upright the page is 612 wide and 792 high; the words run across its top half.
    const QRectF words = pages[0].bounds();
    // The same centre as for the scan that is not turned, since both pages look alike when shown.
    EXPECT_NEAR(words.center().x(), 306, 30);
    EXPECT_NEAR(words.center().y(), 198, 30);
    // Words laid along the stored direction would form a tall, narrow box.
    EXPECT_GT(words.width(), words.height());
}

TEST_F(PdfOCRTest, KeepsLinksFormsOutlineAndInformation)
{
    const QString linked = path(QStringLiteral("linked.pdf"));
    ASSERT_TRUE(PdfLinkFixture::write(linked));
    // The linked page shows a grey band and has no text, so the link has to survive on a page that
    // recognition finds empty.
    ocr(linked);
    EXPECT_TRUE(PdfLinkFixture::hasLink(output()));

    PdfFixtures::Page withField(QStringLiteral("Name"));
    withField.formField = true;
    PdfFixtures::Document document({withField});
    document.outline = {PdfFixtures::Bookmark(QStringLiteral("Start"), 0)};
    document.title = QStringLiteral("Signed form");
    const QString form = path(QStringLiteral("form.pdf"));
    ASSERT_TRUE(PdfFixtures::writeDocument(form, document));
    // Writes over the linked result, which has been checked by now. This page has text, so what is
    // tested is the document-level data.
    ocr(form);
    const QString info = QString::fromUtf8(ExternalTools::runOrFail(QStringLiteral("pdfinfo"), {output()}).standardOutput);
    EXPECT_TRUE(info.contains(QStringLiteral("Signed form")));
    EXPECT_TRUE(info.contains(QStringLiteral("AcroForm")));
    const QString outline = QString::fromUtf8(
        ExternalTools::runOrFail(QStringLiteral("qpdf"), {QStringLiteral("--json"), QStringLiteral("--json-key=outlines"), output()})
            .standardOutput);
    EXPECT_TRUE(outline.contains(QStringLiteral("Start")));
}

TEST_F(PdfOCRTest, FailuresNameWhatWentWrong)
{
    const auto bad = PdfToolTestSupport::makeBadInputs(root());
    const QString unreadable = QStringLiteral("Pellovane couldn\u2019t read this PDF.");
    const QString locked = QStringLiteral("This PDF is password-protected. Open it with its password, then try again.");
    const QString scan = scanned(QStringLiteral("scan.pdf"), {{{QStringLiteral("HELLO")}}});
    // Its third page tree entry names a missing object: the renderer alone would shift the later pages up.
    PdfFixtures::Document broken = PdfFixtures::textPages({"P1", "P2", "P3", "P4", "P5"});
    // Index 2 is the third entry. The message counts from one and so has to name page 3.
    broken.pages[2].missing = true;
    const QString damaged = path(QStringLiteral("damaged.pdf"));
    ASSERT_TRUE(PdfFixtures::writeDocument(damaged, broken));
    struct Case {
        const char *name;
        QString source;
        std::optional<QString> language;
        std::optional<QString> password;
        QString message;
    };
    // The language row uses a proper scan without a text layer, so its message comes from the
    // missing pack and not from the file. A wrong password reads the same as none.
    const QList<Case> cases{
        {"notPdf", bad.notPdf, std::nullopt, std::nullopt, unreadable},
        {"truncated", bad.truncated, std::nullopt, std::nullopt, unreadable},
        {"noPages", bad.noPages, std::nullopt, std::nullopt, QStringLiteral("This PDF has no pages.")},
        {"brokenPageEntry", damaged, std::nullopt, std::nullopt,
         QStringLiteral("Pellovane couldn\u2019t read page 3 of this PDF.")},
        {"lockedNoPassword", bad.locked, std::nullopt, std::nullopt, locked},
        {"lockedWrongPassword", bad.locked, std::nullopt, QStringLiteral("nope"), locked},
        {"noSuchPack", scan, QStringLiteral("qq-QQ"), std::nullopt,
         QStringLiteral("Pellovane couldn\u2019t prepare text recognition for this language.")},
    };
    for (const Case &c : cases) {
        // toolErrorOf runs the lambda and gives back the error's message, so a run that succeeds
        // fails the comparison.
        EXPECT_EQ(toolErrorOf([&] { ocr(c.source, c.language, c.password); }), c.message) << c.name;
        EXPECT_FALSE(QFileInfo::exists(output())) << c.name;
    }
    // With its password the locked file (text on every page) is copied readable and whole.
    ocr(bad.locked, std::nullopt, PdfToolTestSupport::lockedPassword);
    // This run comes after the loop because it does create the output, which the loop requires to
    // be absent. Reading the texts without a password shows that the copy is open.
    EXPECT_EQ(PdfFixtures::pageTexts(output()), (QStringList{"One", "Two", "Three"}));
}

TEST_F(PdfOCRTest, CancelDuringTheRunLeavesNothing)
{
    const QString source = path(QStringLiteral("three.pdf"));
    // These pages already have text and need no recognition, so the test shows that a cancel is
    // honoured on that path too.
    ASSERT_TRUE(PdfFixtures::writeDocument(source, PdfFixtures::textPages({"a", "b", "c"})));
    CancelToken cancel;
    // Trips the token at the first progress report, while the run is under way.
    const ProgressCallback cancelOnFirst = [&cancel](double) { cancel.cancel(); };
    EXPECT_THROW(PdfOCRProcessor::makeSearchable(QUrl::fromLocalFile(source), QUrl::fromLocalFile(output()),
                                                 std::nullopt, std::nullopt, cancelOnFirst, cancel),
                 Cancelled);
    EXPECT_FALSE(QFileInfo::exists(output()));
}

TEST_F(PdfOCRTest, JobKeepsTheSourceName)
{
    const QString source = path(QStringLiteral("Receipt.pdf"));
    // A page with text keeps this test on the job itself: names, staging and reported size,
    // without depending on recognition.
    ASSERT_TRUE(PdfFixtures::writeDocument(source, PdfFixtures::textPages({"Total"})));
    const PdfOCRJob job(PdfToolTestSupport::pdfItem(source), PdfOCROptions{}, std::nullopt);
    EXPECT_EQ(job.jobClass(), JobClass::light);
    const QString staging = path(QStringLiteral("staging"));
    ASSERT_TRUE(QDir().mkpath(staging));
    const auto run = PdfToolTestSupport::runRecordingProgress(job, staging);
    const QString written = QDir(staging).filePath(QStringLiteral("Receipt.pdf"));
    // Source and result share the name Receipt.pdf, so the folder part of the URL shows that the
    // job wrote to staging and not beside the source.
    EXPECT_EQ(run.output, (JobOutput{QUrl::fromLocalFile(written), QFileInfo(written).size()}));
    EXPECT_EQ(PdfFixtures::pageTexts(written), QStringList{"Total"});
}

} // namespace
