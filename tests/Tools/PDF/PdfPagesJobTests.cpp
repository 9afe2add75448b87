/*
 * Builds small PDFs on disk, arranges their pages into compositions and checks the files that come
 * out, using external tools as well as the project's own reader. Three of the tests go the full
 * way: fixture documents become editor documents, the composer turns those into compositions, and
 * a job writes one PDF per composition. The locked-source test builds its composition by hand and
 * still runs the job, while the failure test calls the composer's write directly to read its error
 * messages. Page labels such as A1 or S11 are printed on the fixture pages, so reading text back
 * from an output shows which source page landed where.
 */
#include "Tools/PDF/Pages/PdfComposer.h"
#include "Tools/PDF/Pages/PdfPagesJob.h"

#include "Platform/Pdf/PdfDocument.h"
#include "Support/ExternalTools.h"
#include "Support/PdfFixtures.h"
#include "Support/TestSandbox.h"
#include "PdfToolTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

using PdfFixtures::Document;
using PdfToolTestSupport::toolErrorOf;

// Numbers start at 1 while page indexes start at 0, so labels("P", 6) puts P5 on the page at index
// 4.
QStringList labels(const QString &prefix, int count)
{
    QStringList texts;
    for (int page = 1; page <= count; ++page)
        texts.append(prefix + QString::number(page));
    return texts;
}

// Both helpers return a value, so they check with EXPECT: a gtest ASSERT returns void on failure
// and would not compile in them. A failed check here therefore lets the test run on.
class PdfPagesJobTest : public TestSandbox {
protected:
    // An editor document for a PDF built from `document`, saved as "<name>.pdf".
    PdfEditorDoc open(const QString &name, const Document &document)
    {
        const QString file = path(name + QStringLiteral(".pdf"));
        EXPECT_TRUE(PdfFixtures::writeDocument(file, document));
        PdfEditorDoc doc{QUuid::createUuid(), QUrl::fromLocalFile(file), name, {}};
        // The reference rotation starts at 0 even when the fixture page is already turned. It
        // holds just the turn added in the editor, which the written page adds to its own.
        for (int index = 0; index < document.pages.size(); ++index)
            doc.pages.append(PdfPageRef(QUuid::createUuid(), doc.sourceURL, index, 0));
        return doc;
    }

    // Runs one pages job per composition, each in its own staging folder; returns the outputs.
    QStringList runJobs(const QList<PdfComposition> &compositions, const QHash<QUrl, QString> &passwords = {})
    {
        QStringList outputs;
        for (const PdfComposition &composition : compositions) {
            // The id keeps the folders apart even if two compositions share a name and so would
            // produce the same file name.
            const QString staging = path(QStringLiteral("staging/") + composition.id.toString(QUuid::WithoutBraces));
            EXPECT_TRUE(QDir().mkpath(staging));
            const PdfPagesJob job(PdfToolTestSupport::pdfItem(composition.representative.toLocalFile()), composition,
                                  passwords);
            EXPECT_EQ(job.jobClass(), JobClass::light);
            const auto run = PdfToolTestSupport::runRecordingProgress(job, staging);
            // The list is compared whole, so an extra, missing or reordered progress report fails
            // the test too.
            EXPECT_EQ(run.fractions, (QList<double>{0.05, 1.0}));
            const QString output = run.output.url.toLocalFile();
            EXPECT_EQ(QFileInfo(output).fileName(), composition.name + QStringLiteral(".pdf"));
            EXPECT_EQ(run.output.byteSize, QFileInfo(output).size());
            EXPECT_TRUE(PdfFixtures::qpdfCheck(output));
            outputs.append(output);
        }
        // Outputs keep the order of the compositions, which lets callers match them by index.
        return outputs;
    }
};

TEST_F(PdfPagesJobTest, MergesInEditorOrderAddingRotations)
{
    Document first = PdfFixtures::textPages(labels(QStringLiteral("A"), 3));
    first.pages[1].rotate = 90;
    first.outline = {PdfFixtures::Bookmark(QStringLiteral("Start"), 0)};
    first.pages[0].formField = true;
    Document second = PdfFixtures::textPages(labels(QStringLiteral("B"), 2));
    // Set on the document rather than on a page, so both B1 and B2 start out at 270.
    second.inheritedRotate = 270;
    PdfEditorDoc a = open(QStringLiteral("a"), first);
    PdfEditorDoc b = open(QStringLiteral("b"), second);
    // The editor moved B1 to the front of a, turned A2 and B1 once clockwise and deleted A3.
    a.pages.removeLast();
    // takeFirst removes B1 from b as it is moved, so it can't appear twice. The list in a is now
    // B1, A1, A2, and the indexes 0 and 2 below depend on this having happened first.
    a.pages.prepend(b.pages.takeFirst());
    a.pages[0].rotate(90);
    a.pages[2].rotate(90);

    const QList<PdfComposition> merged = PdfComposer::compositions({a, b}, {}, PdfPagesOptions());
    ASSERT_EQ(merged.size(), 1);
    EXPECT_EQ(merged[0].name, QStringLiteral("Merged"));
    // value(0) gives an empty string when there is no output, where indexing an empty list would
    // be out of range.
    const QString output = runJobs(merged).value(0);

    EXPECT_EQ(PdfFixtures::qpdfPageCount(output), 4);
    EXPECT_EQ(PdfFixtures::pageTexts(output),
              (QStringList{QStringLiteral("B1"), QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B2")}));
    // B1: inherited 270 + 90; A1: none; A2: its own 90 + 90; B2: inherited 270.
    EXPECT_EQ(PdfFixtures::pageRotations(output), (QList<int>{0, 0, 180, 270}));
    // Only pages travel: the outline and the form stay behind, as the warnings say.
    const PdfDocument written = PdfDocument::open(output);
    EXPECT_FALSE(written.hasBookmarks());
    const QString info = QString::fromUtf8(ExternalTools::runOrFail(QStringLiteral("pdfinfo"), {output}).standardOutput);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Form:\\s+none")))) << info.toStdString();

    // The source is read again to show that it did have a form field and an outline. Without that,
    // their absence from the output would prove nothing.
    const PdfDocument source = PdfDocument::open(a.sourceURL.toLocalFile());
    EXPECT_EQ(PdfComposer::warnings(PdfComposer::hasFormFields(source), PdfComposer::hasBookmarks(source)).size(), 2);
}

TEST_F(PdfPagesJobTest, SplitsIntoNamedPartsOfTheRightSize)
{
    const PdfEditorDoc scan = open(QStringLiteral("scan"), PdfFixtures::textPages(labels(QStringLiteral("S"), 25)));
    // 25 pages in chunks of 10 give 10, 10 and a shorter last part of 5.
    const QList<PdfComposition> parts =
        PdfComposer::compositions({scan}, {}, PdfPagesOptions{PdfOutputMode::splitEveryN, 10});
    const QStringList outputs = runJobs(parts);
    ASSERT_EQ(outputs.size(), 3);
    const QList<QPair<QString, int>> expected{
        {QStringLiteral("scan part 1.pdf"), 10}, {QStringLiteral("scan part 2.pdf"), 10}, {QStringLiteral("scan part 3.pdf"), 5}};
    // Running label number of the first page in a part: 1, then 11, then 21. Checking it catches
    // parts that have the right size but overlap or skip pages.
    int firstPage = 1;
    for (int part = 0; part < 3; ++part) {
        EXPECT_EQ(QFileInfo(outputs[part]).fileName(), expected[part].first);
        EXPECT_EQ(PdfFixtures::qpdfPageCount(outputs[part]), expected[part].second);
        EXPECT_EQ(PdfFixtures::pageTexts(outputs[part]).value(0), QStringLiteral("S%1").arg(firstPage));
        firstPage += expected[part].second;
    }
}

TEST_F(PdfPagesJobTest, ExtractsSelectedPagesInPageOrder)
{
    const PdfEditorDoc six = open(QStringLiteral("six"), PdfFixtures::textPages(labels(QStringLiteral("P"), 6)));
    // A set has no order of its own, so the pages at indexes 4 and 1 must come out in document
    // order, as P2 and P5.
    const QSet<QUuid> selection{six.pages[4].id, six.pages[1].id};
    const QStringList outputs = runJobs(
        PdfComposer::compositions({six}, selection, PdfPagesOptions{PdfOutputMode::extractSelected, 10}));
    ASSERT_EQ(outputs.size(), 1);
    EXPECT_EQ(QFileInfo(outputs[0]).fileName(), QStringLiteral("Extracted pages.pdf"));
    EXPECT_EQ(PdfFixtures::pageTexts(outputs[0]), (QStringList{QStringLiteral("P2"), QStringLiteral("P5")}));
}

TEST_F(PdfPagesJobTest, LockedSourceOpensWithItsPassword)
{
    const auto bad = PdfToolTestSupport::makeBadInputs(root());
    const QUrl locked = QUrl::fromLocalFile(bad.locked);
    // Index 2 is listed before index 0, so the output must read Three, One: the writer follows the
    // composition and does not sort by source index.
    const PdfComposition composition{QUuid::createUuid(), QStringLiteral("Unlocked"),
                                     {PdfPageSpec{locked, 2, 0}, PdfPageSpec{locked, 0, 0}}, locked};
    const QStringList outputs = runJobs({composition}, {{locked, PdfToolTestSupport::lockedPassword}});
    ASSERT_EQ(outputs.size(), 1);
    EXPECT_EQ(PdfFixtures::pageTexts(outputs[0]), (QStringList{QStringLiteral("Three"), QStringLiteral("One")}));
    // qpdf exits with 2 here when a file is not encrypted and with 0 when it is, so the password
    // of the source must not carry over to the output.
    EXPECT_EQ(ExternalTools::run(QStringLiteral("qpdf"), {QStringLiteral("--is-encrypted"), outputs[0]}).exitCode, 2);
}

TEST_F(PdfPagesJobTest, FailuresNameWhatWentWrong)
{
    const auto bad = PdfToolTestSupport::makeBadInputs(root());
    const QString plain = path(QStringLiteral("plain.pdf"));
    ASSERT_TRUE(PdfFixtures::writeDocument(plain, PdfFixtures::textPages(labels(QStringLiteral("P"), 2))));
    // Written and then removed, so the path is well formed but nothing is there when the source is
    // opened.
    const QString deleted = path(QStringLiteral("deleted.pdf"));
    ASSERT_TRUE(PdfFixtures::writeDocument(deleted, PdfFixtures::textPages(labels(QStringLiteral("D"), 1))));
    ASSERT_TRUE(QFile::remove(deleted));

    const QString unreadable = QString::fromUtf8("One of these PDFs couldn’t be read.");
    const QString stillLocked = QStringLiteral("This PDF is still locked. Open it with its password, then try again.");
    const QString uncopiable = QString::fromUtf8("A page couldn’t be copied from one of these PDFs.");
    struct Case {
        const char *name;
        QList<PdfPageSpec> pages;
        QHash<QUrl, QString> passwords;
        QString message;
    };
    // The index stays 64 bits wide on purpose. Cut to 32 bits, the 1 << 32 case would become 0 and
    // quietly copy the first page.
    const auto spec = [](const QString &file, qint64 index) { return PdfPageSpec{QUrl::fromLocalFile(file), index, 0}; };
    const QList<Case> cases{
        {"noPages", {}, {}, QStringLiteral("There are no pages to save.")},
        {"indexBeyondTheEnd", {spec(plain, 0), spec(plain, 2)}, {}, uncopiable},
        {"negativeIndex", {spec(plain, -1)}, {}, uncopiable},
        {"hugeIndex", {spec(plain, qint64(1) << 32)}, {}, uncopiable},
        {"zeroPageSource", {spec(bad.noPages, 0)}, {}, uncopiable},
        {"deletedSource", {spec(plain, 0), spec(deleted, 0)}, {}, unreadable},
        {"notAPdf", {spec(bad.notPdf, 0)}, {}, unreadable},
        {"truncated", {spec(bad.truncated, 0)}, {}, unreadable},
        {"lockedWithoutPassword", {spec(bad.locked, 0)}, {}, stillLocked},
        {"lockedWrongPassword", {spec(bad.locked, 0)}, {{QUrl::fromLocalFile(bad.locked), QStringLiteral("nope")}},
         stillLocked},
    };
    for (const Case &c : cases) {
        // The representative is a readable PDF in each case, which leaves the page list and the
        // passwords as the cause of the failure.
        const PdfComposition composition{QUuid::createUuid(), QStringLiteral("out"), c.pages,
                                         QUrl::fromLocalFile(plain)};
        const QString output = path(QStringLiteral("out.pdf"));
        EXPECT_EQ(toolErrorOf([&] { PdfComposer::write(composition, QUrl::fromLocalFile(output), c.passwords); }),
                  c.message)
            << c.name;
        // Two cases fail on their second page after a good first one, and even then no partial
        // file may remain. The cases share this path, so a leftover would also spoil the checks
        // that follow.
        EXPECT_FALSE(QFile::exists(output)) << c.name;
    }
    // The pages are valid this time and the target folder does not exist, so the failure comes
    // from writing rather than from reading or copying.
    const PdfComposition fine{QUuid::createUuid(), QStringLiteral("out"), {spec(plain, 0)}, QUrl::fromLocalFile(plain)};
    EXPECT_EQ(toolErrorOf([&] {
                  PdfComposer::write(fine, QUrl::fromLocalFile(path(QStringLiteral("missing/out.pdf"))), {});
              }),
              QString::fromUtf8("Pellovane couldn’t write the new PDF."));
}

} // namespace
