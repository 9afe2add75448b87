/*
 * Pins the wording and the small rules behind the PDF screens' texts: titles, counts, figures,
 * disabled reasons and password checks. The checks call PdfTexts directly with values built in
 * memory, so no PDF is read and no window is needed. Three helpers build the inputs, and where a
 * rule has many combinations a table of cases runs through one loop. The tests share no state and
 * can run in any order. Strings are compared in full, so changing a text means changing its
 * expectation here too.
 */
#include "UI/PDF/PdfTexts.h"

#include <gtest/gtest.h>

#include <QUrl>

namespace {

// Without a page count the item stands for a PDF whose pages are not known yet, a state the
// figures below must handle. A fresh id per call keeps two items distinct although they share one
// path.
FileItem file(FileKind kind, std::optional<int> pages = std::nullopt)
{
    FileItem item(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/tmp/x")), kind, 100);
    item.pageCount = pages;
    return item;
}

// Page indexes start at 0 and each page gets its own id, which is what a selection holds. A count
// of 0 gives a document without pages, used below to show that it still counts as a PDF to merge.
PdfEditorDoc doc(const QString &name, int pages)
{
    PdfEditorDoc d{QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/tmp/") + name + QStringLiteral(".pdf")), name, {}};
    for (int page = 0; page < pages; ++page)
        d.pages << PdfPageRef(QUuid::createUuid(), d.sourceURL, page, 0);
    return d;
}

// Only the number of pages matters to the texts, so the page specs stay at their defaults.
PdfComposition composition(int pages)
{
    PdfComposition c{QUuid::createUuid(), QStringLiteral("out"), {}, {}};
    for (int page = 0; page < pages; ++page)
        c.pages << PdfPageSpec{};
    return c;
}

} // namespace

TEST(PdfTextsTest, PdfTitleCountsOnlyThePdfs)
{
    const QString title = QStringLiteral("Compress");
    // The count appears from two PDFs on; with none or one the title comes back unchanged.
    EXPECT_EQ(PdfTexts::pdfTitle({}, title), title);
    EXPECT_EQ(PdfTexts::pdfTitle({file(FileKind::pdf)}, title), title);
    EXPECT_EQ(PdfTexts::pdfTitle({file(FileKind::pdf), file(FileKind::pdf)}, title), QStringLiteral("Compress 2 PDFs"));
    // A photo beside one PDF is not compressed, so it is not counted.
    EXPECT_EQ(PdfTexts::pdfTitle({file(FileKind::pdf), file(FileKind::image)}, title), title);
    // Four files go in but the image in second place is skipped, so the number is 3 wherever the
    // image stands in the list.
    EXPECT_EQ(PdfTexts::pdfTitle({file(FileKind::pdf), file(FileKind::image), file(FileKind::pdf), file(FileKind::pdf)},
                                 QStringLiteral("Lock")),
              QStringLiteral("Lock 3 PDFs"));
}

TEST(PdfTextsTest, SelectionResultAndMainTitleOfThePageEditor)
{
    const PdfEditorDoc report = doc(QStringLiteral("Report"), 4);
    const PdfEditorDoc other = doc(QStringLiteral("Other"), 3);
    const QList<PdfEditorDoc> docs{report, other};
    EXPECT_EQ(PdfTexts::selectionText(docs, {}), QStringLiteral("Click a page to select it"));
    // The index is 0-based and the text 1-based: pages[2] reads as page 3. A single selected page
    // also names its document.
    EXPECT_EQ(PdfTexts::selectionText(docs, {report.pages[2].id}), QStringLiteral("Page 3 of Report"));
    // Two pages from each document make 4. With several pages the text gives only the count and
    // names no document.
    EXPECT_EQ(PdfTexts::selectionText(docs, {report.pages[0].id, report.pages[3].id, other.pages[0].id, other.pages[2].id}),
              QStringLiteral("4 pages"));

    // Pages are summed over the compositions, and each composition is one PDF: 3 + 4 pages in two
    // compositions read as 7 pages and 2 PDFs. Only 1 takes the singular, so zero is plural.
    EXPECT_EQ(PdfTexts::resultText({}), QStringLiteral("0 pages · 0 PDFs"));
    EXPECT_EQ(PdfTexts::resultText({composition(1)}), QStringLiteral("1 page · 1 PDF"));
    EXPECT_EQ(PdfTexts::resultText({composition(3), composition(4)}), QStringLiteral("7 pages · 2 PDFs"));

    // One row holds all that the main title may depend on, since each mode looks at a different
    // part of it.
    struct Case {
        PdfOutputMode mode;
        QList<PdfEditorDoc> docs;
        QSet<QUuid> selection;
        QList<PdfComposition> compositions;
        QString title;
    };
    // Merging counts the source documents, even one without pages, so three documents give 3
    // although the result is one PDF. Extracting follows the selected pages and keeps the number
    // at zero. The split modes count the compositions: 7 pages cut every 2 make 2 + 2 + 2 + 1, so
    // 4 PDFs, while two documents with one composition read as a plain save.
    const QList<Case> cases{
        {PdfOutputMode::mergeOne, {report}, {}, {composition(4)}, QStringLiteral("Save PDF")},
        {PdfOutputMode::mergeOne, {report, other, doc(QStringLiteral("c"), 0)}, {}, {composition(7)}, QStringLiteral("Merge 3 PDFs")},
        {PdfOutputMode::extractSelected, docs, {report.pages[1].id}, {composition(1)}, QStringLiteral("Extract 1 page")},
        {PdfOutputMode::extractSelected, docs, {}, {}, QStringLiteral("Extract 0 pages")},
        {PdfOutputMode::splitEveryN, docs, {}, {composition(2), composition(2), composition(2), composition(1)}, QStringLiteral("Save 4 PDFs")},
        {PdfOutputMode::separateDocs, docs, {}, {composition(4)}, QStringLiteral("Save PDF")},
    };
    // The expected title is printed on failure to show which row broke, as the loop goes on after
    // a mismatch.
    for (const Case &c : cases)
        EXPECT_EQ(PdfTexts::mainTitle(c.mode, c.docs, c.selection, c.compositions), c.title) << c.title.toStdString();
}

TEST(PdfTextsTest, OutputRowsAndTheSaveBar)
{
    struct Case {
        PdfOutputMode mode;
        qsizetype docs, selected, pages;
        bool enabled;
    };
    // Merging and splitting every N need pages, separate documents need at least two PDFs, and the
    // two selection modes need a selected page. So separateDocs is off with 1 document of 3 pages
    // and on with 2 documents of 5, and extractSelected stays off with 5 pages while none is
    // selected.
    const QList<Case> cases{
        {PdfOutputMode::mergeOne, 0, 0, 0, false},       {PdfOutputMode::mergeOne, 1, 0, 3, true},
        {PdfOutputMode::splitEveryN, 1, 0, 0, false},    {PdfOutputMode::separateDocs, 1, 0, 3, false},
        {PdfOutputMode::separateDocs, 2, 0, 5, true},    {PdfOutputMode::extractSelected, 2, 0, 5, false},
        {PdfOutputMode::splitBySelection, 2, 1, 5, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PdfTexts::isModeEnabled(c.mode, c.docs, c.selected, c.pages), c.enabled) << PdfOutputModes::toString(c.mode).toStdString();
    EXPECT_EQ(PdfTexts::disabledReason(PdfOutputMode::separateDocs), QStringLiteral("Add more than one PDF first"));
    EXPECT_EQ(PdfTexts::disabledReason(PdfOutputMode::splitBySelection), QStringLiteral("Select some pages first"));
    // Merging can be disabled too, when there are no pages, but it has no reason to show, so
    // callers must handle a missing value.
    EXPECT_FALSE(PdfTexts::disabledReason(PdfOutputMode::mergeOne));

    // An empty list gets the plain title instead of a count of zero.
    EXPECT_EQ(PdfTexts::saveTitle({}), QStringLiteral("Save PDF"));
    EXPECT_EQ(PdfTexts::saveTitle({composition(1), composition(1), composition(1)}), QStringLiteral("Save 3 PDFs"));
    EXPECT_EQ(PdfTexts::saveSubtitle({composition(1)}, PdfOutputMode::mergeOne), QStringLiteral("1 page → 1 PDF"));
    // Three compositions of 4 pages: 3 × 4 = 12 pages in 3 PDFs.
    EXPECT_EQ(PdfTexts::saveSubtitle({composition(4), composition(4), composition(4)}, PdfOutputMode::splitEveryN),
              QStringLiteral("12 pages → 3 PDFs"));
    // With nothing to save the mode decides: extracting asks for a selection, merging has no
    // subtitle at all.
    EXPECT_EQ(PdfTexts::saveSubtitle({}, PdfOutputMode::extractSelected), QStringLiteral("Select some pages to save"));
    EXPECT_FALSE(PdfTexts::saveSubtitle({}, PdfOutputMode::mergeOne));

    // The strip rounds, the panel truncates.
    EXPECT_EQ(PdfTexts::progressPercent(0.005), 1);
    // 42.6 percent rounds to 43, where truncating would give 42. The same 0.999 reads 100 on the
    // strip but 99 in the panel text, so the two must not share one conversion.
    EXPECT_EQ(PdfTexts::progressPercent(0.426), 43);
    EXPECT_EQ(PdfTexts::progressPercent(0.999), 100);
    EXPECT_EQ(PdfTexts::progressText(0.999), QStringLiteral("99% complete"));
    // The flag tells whether pages are selected. Without a selection the action moves inside the
    // sentence and is put in lower case.
    EXPECT_EQ(PdfTexts::pageActionHelp(QStringLiteral("Extract"), false), QStringLiteral("Select pages to extract"));
    EXPECT_EQ(PdfTexts::pageActionHelp(QStringLiteral("Rotate"), true), QStringLiteral("Rotate selected pages"));
    // The colours repeat after five, so a sixth document takes the colour of the first and an
    // index past the palette is valid.
    EXPECT_EQ(PdfTexts::docColor(5), PdfTexts::docColor(0));
    EXPECT_EQ(PdfTexts::docColor(0), QColor(0xF1, 0x64, 0x5A));
    EXPECT_EQ(PdfTexts::lockedOutText({QStringLiteral("a.pdf"), QStringLiteral("b.pdf")}),
              QStringLiteral("Left out (no password): a.pdf, b.pdf."));
}

TEST(PdfTextsTest, OcrNoteFigureAndDetail)
{
    // The second argument is the number of pages that already have text. With 7 and 4, the
    // remaining 7 − 4 = 3 get OCR; the two extremes, none and all, have sentences of their own.
    EXPECT_EQ(PdfTexts::pagesNote(10, 0), QStringLiteral("All 10 pages look scanned — every page gets OCR."));
    EXPECT_EQ(PdfTexts::pagesNote(10, 10), QStringLiteral("All 10 pages already have text, so they're kept as-is."));
    EXPECT_EQ(PdfTexts::pagesNote(7, 4),
              QStringLiteral("4 of 7 pages already have text — those are kept as-is. The other 3 get OCR."));
    // Here the second argument is the pages still to read, the opposite of pagesNote: (10, 0)
    // means nothing is left to do. A total of 0 means the pages are still being read, so it must
    // be tested before the case of nothing left.
    EXPECT_EQ(PdfTexts::ocrFigure(0, 0), (FigureText{QStringLiteral("—"), QStringLiteral("Reading the pages…")}));
    EXPECT_EQ(PdfTexts::ocrFigure(10, 0), (FigureText{QStringLiteral("Already searchable"), QStringLiteral("Every page has text")}));
    EXPECT_EQ(PdfTexts::ocrFigure(7, 1), (FigureText{QStringLiteral("1 page"), QStringLiteral("to read · of 7")}));
    EXPECT_EQ(PdfTexts::ocrFigure(7, 3), (FigureText{QStringLiteral("3 pages"), QStringLiteral("to read · of 7")}));
    EXPECT_EQ(PdfTexts::ocrDetail(0), QStringLiteral("Reading 0 pages"));
    EXPECT_EQ(PdfTexts::ocrDetail(1), QStringLiteral("Reading 1 page"));
}

TEST(PdfTextsTest, PageNumbersFigureEndsAtTheLongestPdf)
{
    // With no known page count there is no last number, so the figure shows an open-ended start.
    EXPECT_EQ(PdfTexts::pageNumbersFigure({file(FileKind::pdf)}, 1),
              (FigureText{QStringLiteral("1, 2…"), QStringLiteral("Numbers on every page")}));
    // The last number is start + pages − 1: 1 + 12 − 1 = 12, and from 0 with 3 pages it is 2. A
    // single page still shows as a range, 1–1.
    EXPECT_EQ(PdfTexts::pageNumbersFigure({file(FileKind::pdf, 12)}, 1), (FigureText{QStringLiteral("1–12"), QStringLiteral("12 pages")}));
    EXPECT_EQ(PdfTexts::pageNumbersFigure({file(FileKind::pdf, 1)}, 1), (FigureText{QStringLiteral("1–1"), QStringLiteral("1 page")}));
    EXPECT_EQ(PdfTexts::pageNumbersFigure({file(FileKind::pdf, 3)}, 0), (FigureText{QStringLiteral("0–2"), QStringLiteral("3 pages")}));
    // Each PDF is numbered from the start on its own: two of 3 and 4 pages write 1 to 4 at most.
    EXPECT_EQ(PdfTexts::pageNumbersFigure({file(FileKind::pdf, 3), file(FileKind::pdf, 4)}, 1),
              (FigureText{QStringLiteral("1–4"), QStringLiteral("7 pages")}));
    EXPECT_EQ(PdfTexts::startAtText(0), QStringLiteral("First page is “0”"));

    // Bottom center is among the three fixed tiles, so no tile is added for it. A position outside
    // them, such as top left, is appended as a fourth, custom tile.
    QList<PresetTile> tiles = PdfTexts::positionTiles(PageNumberPosition::bottomCenter);
    ASSERT_EQ(tiles.size(), 3);
    tiles = PdfTexts::positionTiles(PageNumberPosition::topLeft);
    // This must stop the test on failure, because the next check reads index 3.
    ASSERT_EQ(tiles.size(), 4);
    EXPECT_EQ(tiles[3], (PresetTile{QStringLiteral("topLeft"), QStringLiteral("slider.horizontal.3"), QStringLiteral("Custom"),
                                    QStringLiteral("Top left")}));
    EXPECT_EQ(PdfTexts::positionDetail(PageNumberPosition::bottomCenter), QStringLiteral("at bottom center"));
}

TEST(PdfTextsTest, PasswordRulesCompareExactly)
{
    // A mismatch to show and permission to run are separate answers: an unfinished form can have
    // no mismatch and still not be ready.
    struct Case {
        bool hasFiles;
        PdfPasswordMode mode;
        QString typed, confirm;
        bool mismatch, canRun;
    };
    // An empty confirmation is not yet a mismatch, but it blocks the run. Case and trailing spaces
    // count, so "abc" differs from "ABC" and from "abc ". Nothing is trimmed, so three spaces are
    // a valid password. Removing needs files but no typed password.
    const QList<Case> cases{
        {false, PdfPasswordMode::add, QStringLiteral("a"), QStringLiteral("a"), false, false},
        {true, PdfPasswordMode::add, {}, {}, false, false},
        {true, PdfPasswordMode::add, QStringLiteral("abc"), {}, false, false},
        {true, PdfPasswordMode::add, QStringLiteral("abc"), QStringLiteral("abd"), true, false},
        {true, PdfPasswordMode::add, QStringLiteral("abc"), QStringLiteral("ABC"), true, false},
        {true, PdfPasswordMode::add, QStringLiteral("abc"), QStringLiteral("abc "), true, false},
        {true, PdfPasswordMode::add, QStringLiteral("   "), QStringLiteral("   "), false, true},
        {true, PdfPasswordMode::add, QStringLiteral(" secret "), QStringLiteral(" secret "), false, true},
        {true, PdfPasswordMode::remove, {}, {}, false, true},
    };
    for (const Case &c : cases) {
        // The mismatch check sees only the two texts, so it gives the same answer whatever the
        // mode or the file list.
        EXPECT_EQ(PdfTexts::passwordMismatch(c.typed, c.confirm), c.mismatch) << c.typed.toStdString() << "|" << c.confirm.toStdString();
        EXPECT_EQ(PdfTexts::passwordCanRun(c.hasFiles, c.mode, c.typed, c.confirm), c.canRun)
            << c.typed.toStdString() << "|" << c.confirm.toStdString();
    }
}

TEST(PdfTextsTest, ImagesAndPdfFiguresFollowTheDirection)
{
    const ImagesPdfOptions options;
    EXPECT_EQ(PdfTexts::imagesPdfTitle({file(FileKind::image)}), QStringLiteral("Make PDF"));
    EXPECT_EQ(PdfTexts::imagesPdfDetail({file(FileKind::image)}, options), QStringLiteral("1 page"));
    EXPECT_EQ(PdfTexts::imagesPdfFigure({file(FileKind::image)}, options), (FigureText{QStringLiteral("1 PDF"), QStringLiteral("1 page")}));
    // An image in the list means a PDF is made, and the PDF beside the images is not counted: 2
    // pages, not 3. The order is mentioned only when there is more than one page.
    EXPECT_EQ(PdfTexts::imagesPdfFigure({file(FileKind::image), file(FileKind::image), file(FileKind::pdf)}, options),
              (FigureText{QStringLiteral("1 PDF"), QStringLiteral("2 pages, in this order")}));
    // With PDFs only the direction turns round and the pages are exported as images.
    EXPECT_EQ(PdfTexts::imagesPdfTitle({file(FileKind::pdf, 12)}), QStringLiteral("Export pages"));
    EXPECT_EQ(PdfTexts::imagesPdfTitle({file(FileKind::pdf), file(FileKind::pdf)}), QStringLiteral("Export pages of 2 PDFs"));
    EXPECT_EQ(PdfTexts::imagesPdfFigure({file(FileKind::pdf, 12)}, options),
              (FigureText{QStringLiteral("12 images"), QStringLiteral("150 dpi · one folder")}));
    ImagesPdfOptions print;
    print.resolution = PageImageResolution::print;
    print.imageFormat = PageImageFormat::jpeg;
    // PDFs without a known page count add nothing to the total, so two of them give 0 images. The
    // resolution still comes from the options.
    EXPECT_EQ(PdfTexts::imagesPdfFigure({file(FileKind::pdf), file(FileKind::pdf)}, print),
              (FigureText{QStringLiteral("0 images"), QStringLiteral("300 dpi · one folder")}));
    EXPECT_EQ(PdfTexts::imagesPdfDetail({file(FileKind::pdf)}, print), QStringLiteral("as JPEG"));
    EXPECT_EQ(PdfTexts::compressNote(PdfCompressLevel::low),
              QStringLiteral("Images are downsampled to about 96 DPI. Text stays sharp and selectable."));
    // One PDF is spelled as a word and larger counts as digits; with none there is no warning.
    EXPECT_EQ(PdfTexts::formsWarning(1), QStringLiteral("One PDF has form fields, so it's kept as-is to avoid losing them."));
    EXPECT_EQ(PdfTexts::formsWarning(2), QStringLiteral("2 PDFs have form fields, so they're kept as-is to avoid losing them."));
    EXPECT_FALSE(PdfTexts::formsWarning(0));
}
