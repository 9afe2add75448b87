/*
 * Checks the page editor's rules in memory, without writing or opening a PDF. Small tests cover
 * rotation, page identity, option limits, mode texts and warnings. The larger part is a table of
 * cases: editor documents, a page selection and options go through the composer, and the resulting
 * compositions are flattened into text lines for comparison. Document URLs are made-up paths that
 * serve to tell sources apart.
 */
#include "Tools/PDF/Pages/PdfComposer.h"
#include "Tools/PDF/Pages/PdfEditorDoc.h"
#include "Tools/PDF/Pages/PdfPageRef.h"
#include "Tools/PDF/Pages/PdfPagesOptions.h"

#include <QFileInfo>
#include <QSet>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A plain remainder is not enough here, because in C++ it keeps the sign of the dividend: 0 - 90
// leaves -90, which has to become 270. Turns of more than a full circle fold back as well, as with
// 90 - 450 = -360, which ends at 0. The 359 case shows that the angle is not snapped to quarter
// turns.
TEST(PdfPageRefTest, RotationStaysWithinAFullTurn)
{
    struct Case {
        qint64 from;
        qint64 by;
        qint64 to;
    };
    const QList<Case> cases{{0, -90, 270}, {270, 90, 0}, {0, 450, 90}, {90, -450, 0},
                            {180, -720, 180}, {0, 359, 359}, {90, 90, 180}};
    for (const Case &c : cases) {
        PdfPageRef page(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/a.pdf")), 0, c.from);
        page.rotate(c.by);
        EXPECT_EQ(page.rotation, c.to) << c.from << " by " << c.by;
    }
}

// Two references to the same source page at the same angle stay distinct in the editor, so a page
// that appears twice can be selected or moved on its own. Their specs drop the id and compare by
// source, index and rotation. Equal specs must also hash alike, or they would fail as keys in a
// hash or set.
TEST(PdfPageRefTest, PagesDifferByIdentityTheirSpecsDoNot)
{
    const QUrl url = QUrl::fromLocalFile(QStringLiteral("/a.pdf"));
    const PdfPageRef first(QUuid::createUuid(), url, 2, 90);
    const PdfPageRef second(QUuid::createUuid(), url, 2, 90);
    EXPECT_NE(first, second);
    EXPECT_EQ(first.spec(), second.spec());
    EXPECT_EQ(qHash(first.spec()), qHash(second.spec()));
    EXPECT_EQ(first.spec(), (PdfPageSpec{url, 2, 90}));
    EXPECT_NE(first.spec(), (PdfPageSpec{url, 2, 180}));
}

TEST(PdfPagesOptionsTest, SplitEveryDropsTheFractionAndIsAtLeastOne)
{
    struct Case {
        double splitEvery;
        int pages;
    };
    // The result is used as a chunk size, so it must be at least 1. Fractions are cut off, not
    // rounded: 2.9 gives 2, and 0.5 would give 0 but is raised to 1. NaN and infinity also fall
    // back to 1, while the finite 1e12 is too big for an int and is held at the largest one.
    // Converting such values straight to int would be undefined behaviour.
    const QList<Case> cases{{10.0, 10}, {2.9, 2}, {2.0, 2}, {50.0, 50}, {1.0, 1}, {0.5, 1}, {0.0, 1}, {-3.0, 1},
                            {std::nan(""), 1}, {std::numeric_limits<double>::infinity(), 1},
                            {1e12, std::numeric_limits<int>::max()}};
    for (const Case &c : cases) {
        PdfPagesOptions options;
        options.splitEvery = c.splitEvery;
        EXPECT_EQ(options.splitEveryPages(), c.pages) << c.splitEvery;
    }
    const PdfPagesOptions defaults;
    EXPECT_EQ(defaults.mode, PdfOutputMode::mergeOne);
    EXPECT_EQ(defaults.splitEvery, 10.0);
}

TEST(PdfOutputModeTest, NamesTitlesAndSelection)
{
    struct Case {
        PdfOutputMode mode;
        const char *raw;
        const char *title;
        const char *subtitle;
        bool needsSelection;
    };
    const QList<Case> cases{
        {PdfOutputMode::mergeOne, "mergeOne", "Save as one PDF", "Merge everything, in this order", false},
        {PdfOutputMode::separateDocs, "separateDocs", "Save each document separately", "One file per document", false},
        {PdfOutputMode::extractSelected, "extractSelected", "Extract selected pages", "Just the pages you picked", true},
        {PdfOutputMode::splitEveryN, "splitEveryN", "Split every N pages", "Fixed-size chunks", false},
        {PdfOutputMode::splitBySelection, "splitBySelection", "Split at selected pages",
         "A new file at each selected page", true},
    };
    // Collected from the table as it runs, so the rows must stay in the order of allCases, and a
    // mode added there without a row here fails the comparison.
    QList<PdfOutputMode> order;
    for (const Case &c : cases) {
        order.append(c.mode);
        EXPECT_EQ(PdfOutputModes::toString(c.mode), QLatin1String(c.raw));
        EXPECT_EQ(PdfOutputModes::fromString(QLatin1String(c.raw)), c.mode);
        EXPECT_EQ(PdfOutputModes::title(c.mode), QLatin1String(c.title));
        EXPECT_EQ(PdfOutputModes::subtitle(c.mode), QLatin1String(c.subtitle));
        EXPECT_EQ(PdfOutputModes::needsSelection(c.mode), c.needsSelection) << c.raw;
    }
    EXPECT_EQ(PdfOutputModes::allCases(), order);
    // Parsing is case sensitive, and an unknown or empty name gives no value instead of falling
    // back to a default mode.
    EXPECT_FALSE(PdfOutputModes::fromString(QStringLiteral("SplitEveryN")).has_value());
    EXPECT_FALSE(PdfOutputModes::fromString(QString()).has_value());
}

TEST(PdfComposerTest, WarningsComeFormFieldsFirst)
{
    const QString fields =
        QString::fromUtf8("Form fields can’t be kept when pages are rearranged — they’ll be saved as static boxes.");
    const QString bookmarks = QString::fromUtf8("Bookmarks aren’t carried into the new PDF.");
    // With nothing to lose the list is empty, so a caller can test for that instead of looking for
    // an empty text.
    EXPECT_EQ(PdfComposer::warnings(false, false), QStringList());
    EXPECT_EQ(PdfComposer::warnings(true, false), QStringList{fields});
    EXPECT_EQ(PdfComposer::warnings(false, true), QStringList{bookmarks});
    EXPECT_EQ(PdfComposer::warnings(true, true), (QStringList{fields, bookmarks}));
}

// Documents as the page editor holds them: "<name>.pdf" with `pages` pages in order.
PdfEditorDoc editorDoc(const QString &name, int pages)
{
    const QUrl url = QUrl::fromLocalFile(QStringLiteral("/docs/%1.pdf").arg(name));
    PdfEditorDoc document{QUuid::createUuid(), url, name, {}};
    for (int index = 0; index < pages; ++index)
        document.pages.append(PdfPageRef(QUuid::createUuid(), url, index, 0));
    return document;
}

// One line per composition: "name: file#page file#page … @representative", pages counted from 1.
QStringList describe(const QList<PdfComposition> &compositions)
{
    QStringList lines;
    QSet<QUuid> ids;
    for (const PdfComposition &composition : compositions) {
        ids.insert(composition.id);
        QStringList pages;
        // The file name is taken from the page's own source, not from the document that holds it,
        // so a page moved between documents still shows where it came from. Source index 0 prints
        // as #1.
        for (const PdfPageSpec &spec : composition.pages)
            pages.append(QStringLiteral("%1#%2").arg(QFileInfo(spec.sourceURL.path()).baseName()).arg(spec.sourceIndex + 1));
        lines.append(QStringLiteral("%1: %2 @%3")
                         .arg(composition.name, pages.join(QLatin1Char(' ')),
                              QFileInfo(composition.representative.path()).baseName()));
    }
    // Ids are random and can't appear in the expected text, so they are checked here: a duplicate
    // would make the set smaller than the list.
    EXPECT_EQ(ids.size(), compositions.size()) << "every composition gets its own id";
    EXPECT_FALSE(ids.contains(QUuid()));
    return lines;
}

// One row of the table. The selection is written as positions because page ids are created at run
// time and can't be spelled out in a row.
struct CompositionCase {
    const char *name;
    QList<PdfEditorDoc> docs;
    QList<QPair<int, int>> selected; // (document, page from 1)
    PdfPagesOptions options;
    QStringList expected;
};

// Found by gtest through argument-dependent lookup, so it has to stay in the same namespace as the
// type. It makes a failure show the case name instead of a dump of the struct.
void PrintTo(const CompositionCase &c, std::ostream *os)
{
    *os << c.name;
}

PdfPagesOptions mode(PdfOutputMode outputMode, double splitEvery = 10.0)
{
    return PdfPagesOptions{outputMode, splitEvery};
}

// Takes its document by value, so clearing the pages leaves the shared constants below untouched
// for the other cases.
PdfEditorDoc emptied(PdfEditorDoc document)
{
    document.pages.clear();
    return document;
}

// "a" with its second page replaced by page 1 of "b", as after moving a page across documents.
QList<PdfEditorDoc> withMovedPage()
{
    PdfEditorDoc a = editorDoc(QStringLiteral("a"), 2);
    const PdfEditorDoc b = editorDoc(QStringLiteral("b"), 1);
    // The copied reference keeps the URL and id from b. Since b itself is not returned, the
    // composer can learn about that file from the page alone.
    a.pages[1] = b.pages[0];
    return {a};
}

class PdfComposerCompositions : public ::testing::TestWithParam<CompositionCase> {};

TEST_P(PdfComposerCompositions, MakeTheDocumentsTheModeAsksFor)
{
    const CompositionCase &c = GetParam();
    QSet<QUuid> selection;
    // Positions become ids here: the document counts from 0 and the page from 1, so {0, 5} is the
    // page at index 4 of the first document. Positions are not range checked, so a row must name
    // pages that exist.
    for (const auto &[document, page] : c.selected)
        selection.insert(c.docs[document].pages[page - 1].id);
    EXPECT_EQ(describe(PdfComposer::compositions(c.docs, selection, c.options)), c.expected);
}

// Page ids are random but created once per constant, and the rows copy them along with the
// documents. Names matter too, since they show up in the expected lines.
const PdfEditorDoc report = editorDoc(QStringLiteral("report"), 2);
const PdfEditorDoc memo = editorDoc(QStringLiteral("memo"), 1);
const PdfEditorDoc notes = editorDoc(QStringLiteral("notes"), 2);
const PdfEditorDoc scan25 = editorDoc(QStringLiteral("scan"), 25);
const PdfEditorDoc six = editorDoc(QStringLiteral("six"), 6);

// Part numbers appear just when a document yields several files: 25 pages by ten give three parts,
// while 10 pages by ten keep the plain name. A selected page starts a new file, so selecting 3 and
// 5 of six pages gives 1-2, 3-4 and 5-6. Selecting page 1 adds no cut, as no pages precede it.
// Emptied documents produce nothing, and extraction follows document and page order even where the
// selection is listed backwards. The last argument names the tests, so case names must be unique
// and limited to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PdfComposerCompositions,
    ::testing::Values(
        CompositionCase{"MergeOneDocumentKeepsItsName", {report}, {}, mode(PdfOutputMode::mergeOne),
                        {QStringLiteral("report: report#1 report#2 @report")}},
        CompositionCase{"MergeSeveralIsMerged", {report, memo}, {}, mode(PdfOutputMode::mergeOne),
                        {QStringLiteral("Merged: report#1 report#2 memo#1 @report")}},
        CompositionCase{"MergeNothingLeft", {emptied(report), emptied(memo)}, {}, mode(PdfOutputMode::mergeOne), {}},
        CompositionCase{"MergeFollowsMovedPages", withMovedPage(), {}, mode(PdfOutputMode::mergeOne),
                        {QStringLiteral("a: a#1 b#1 @a")}},
        CompositionCase{"SeparateSkipsEmptied", {report, emptied(memo), notes}, {}, mode(PdfOutputMode::separateDocs),
                        {QStringLiteral("report: report#1 report#2 @report"),
                         QStringLiteral("notes: notes#1 notes#2 @notes")}},
        CompositionCase{"ExtractNothingSelected", {six}, {}, mode(PdfOutputMode::extractSelected), {}},
        CompositionCase{"ExtractKeepsPageOrder", {six}, {{0, 5}, {0, 2}}, mode(PdfOutputMode::extractSelected),
                        {QStringLiteral("Extracted pages: six#2 six#5 @six")}},
        CompositionCase{"ExtractAcrossDocuments", {report, six}, {{1, 3}, {0, 2}}, mode(PdfOutputMode::extractSelected),
                        {QStringLiteral("Extracted pages: report#2 six#3 @report")}},
        CompositionCase{"SplitEveryTen", {scan25}, {}, mode(PdfOutputMode::splitEveryN),
                        {QStringLiteral("scan part 1: scan#1 scan#2 scan#3 scan#4 scan#5 scan#6 scan#7 scan#8 scan#9 "
                                        "scan#10 @scan"),
                         QStringLiteral("scan part 2: scan#11 scan#12 scan#13 scan#14 scan#15 scan#16 scan#17 scan#18 "
                                        "scan#19 scan#20 @scan"),
                         QStringLiteral("scan part 3: scan#21 scan#22 scan#23 scan#24 scan#25 @scan")}},
        CompositionCase{"SplitIntoOneChunkKeepsTheName", {editorDoc(QStringLiteral("scan"), 10)}, {},
                        mode(PdfOutputMode::splitEveryN),
                        {QStringLiteral("scan: scan#1 scan#2 scan#3 scan#4 scan#5 scan#6 scan#7 scan#8 scan#9 "
                                        "scan#10 @scan")}},
        CompositionCase{"SplitEveryZeroIsEveryPage", {report, emptied(memo)}, {}, mode(PdfOutputMode::splitEveryN, 0),
                        {QStringLiteral("report part 1: report#1 @report"),
                         QStringLiteral("report part 2: report#2 @report")}},
        CompositionCase{"SplitAtSelectedPages", {six, notes}, {{0, 3}, {0, 5}}, mode(PdfOutputMode::splitBySelection),
                        {QStringLiteral("six part 1: six#1 six#2 @six"), QStringLiteral("six part 2: six#3 six#4 @six"),
                         QStringLiteral("six part 3: six#5 six#6 @six"),
                         QStringLiteral("notes: notes#1 notes#2 @notes")}},
        CompositionCase{"SplitAtTheFirstPageKeepsTheName", {six}, {{0, 1}}, mode(PdfOutputMode::splitBySelection),
                        {QStringLiteral("six: six#1 six#2 six#3 six#4 six#5 six#6 @six")}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
