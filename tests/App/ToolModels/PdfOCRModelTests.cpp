/*
 * Checks how the text recognition model counts pages, pages that already have text, and files with
 * form fields. The fixture writes blank, white-space, text, locked and broken files, and analyze()
 * turns the event loop until the model calls back. Counts belong to the last list analysed, and
 * their change signals are expected only when a value really changes.
 */
#include "App/ToolModels/PdfOCRModel.h"

#include "PdfModelTestSupport.h"
#include "Support/PdfFixtures.h"
#include "Support/TestSandbox.h"

#include <QSignalSpy>
#include <QTest>

using namespace PdfModelTestSupport;

namespace {

class PdfOCRAnalysisTest : public TestSandbox {
protected:
    void SetUp() override
    {
        TestSandbox::SetUp();
        ASSERT_TRUE(PdfFixtures::writePdf(path(QStringLiteral("blank.pdf")), 3));
        ASSERT_TRUE(PdfFixtures::writeDocument(path(QStringLiteral("spaces.pdf")),
                                               PdfFixtures::textPages({QStringLiteral("   "), QStringLiteral(" ")})));
        PdfFixtures::Document text = PdfFixtures::textPages({QStringLiteral("Hello"), QStringLiteral("World")});
        // One field on the second page is enough for the file to count as a form.
        text.pages[1].formField = true;
        ASSERT_TRUE(PdfFixtures::writeDocument(path(QStringLiteral("text.pdf")), text));
        ASSERT_TRUE(PdfFixtures::encrypt(path(QStringLiteral("text.pdf")), path(QStringLiteral("locked.pdf")),
                                         QStringLiteral("pw"), QStringLiteral("pw")));
        ASSERT_TRUE(writeFile(QStringLiteral("broken.pdf"), "not a pdf").size() > 0);
    }

    FileItem pdf(const char *name) const { return item(path(QString::fromLatin1(name))); }

    void analyze(const QList<FileItem> &files)
    {
        bool finished = false;
        model.analyze(files, [&] { finished = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }));
    }

    PdfOCRModel model;
};

TEST_F(PdfOCRAnalysisTest, CountsPagesTextPagesAndForms)
{
    struct Case {
        const char *name;
        QList<const char *> files;
        int total, withText, forms, toOCR;
    };
    // In the mixed row only blank.pdf with 3 pages and text.pdf with 2 are counted. Of these 5
    // pages 2 have text, which leaves 3 to read.
    const QList<Case> cases = {
        {"blank pages all need reading", {"blank.pdf"}, 3, 0, 0, 3},
        {"white space is no text", {"spaces.pdf"}, 2, 0, 0, 2},
        {"every page has text", {"text.pdf"}, 2, 2, 1, 0},
        {"mixed, locked and unreadable", {"blank.pdf", "locked.pdf", "broken.pdf", "text.pdf"}, 5, 2, 1, 3},
        {"nothing selected", {}, 0, 0, 0, 0},
    };
    // The same model goes through all rows, so each also shows that the counts before it were
    // replaced; the last one brings them back to 0.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<FileItem> files;
        for (const char *name : c.files)
            files << pdf(name);
        analyze(files);
        EXPECT_EQ(model.totalPages(), c.total);
        EXPECT_EQ(model.pagesWithText(), c.withText);
        EXPECT_EQ(model.filesWithForms(), c.forms);
        EXPECT_EQ(model.pagesToOCR(), c.toOCR);
    }
}

TEST_F(PdfOCRAnalysisTest, TheSamePdfsAreReadOnceAndAnotherOrderAgain)
{
    QSignalSpy totals(&model, &PdfOCRModel::totalPagesChanged);
    QSignalSpy toOCR(&model, &PdfOCRModel::pagesToOCRChanged);
    analyze({pdf("blank.pdf"), pdf("text.pdf")});
    // The total goes from 0 to 5 and the pages to read from 0 to 3, each in a single step.
    EXPECT_EQ(totals.count(), 1);
    EXPECT_EQ(toOCR.count(), 1);

    // Two requests in a row: the second is unchanged and waits for the first one's counts.
    bool firstDone = false;
    bool secondDone = false;
    // pdf() gives its item a new id on each call, so the two lists agree in files and order but
    // not in ids.
    model.analyze({pdf("text.pdf"), pdf("blank.pdf")}, [&] { firstDone = true; });
    model.analyze({pdf("text.pdf"), pdf("blank.pdf")}, [&] {
        secondDone = true;
        EXPECT_TRUE(firstDone);
    });
    // Checked before the event loop turns, as the wait below would let the callback in.
    EXPECT_FALSE(secondDone) << "answered before the counts were stored";
    ASSERT_TRUE(QTest::qWaitFor([&] { return secondDone; }));
    EXPECT_EQ(totals.count(), 1) << "the same counts in another order store nothing new";
    EXPECT_EQ(model.totalPages(), 5);
}

} // namespace
