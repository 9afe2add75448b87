/*
 * Turns the state of the PDF tools into the titles, notes, figures and tiles on their screens, and
 * decides when an output mode or a password run is allowed. The functions work from their
 * arguments and keep no state between calls, so a caller has to ask again once files, selection or
 * options change. pages() and pdfs() supply the singular and plural forms to many of the others,
 * so a change of wording there shows in several tools.
 */
#include "UI/PDF/PdfTexts.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace PdfTexts {

QString pages(qint64 count)
{
    return count == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(count);
}

QString pdfs(qint64 count)
{
    return count == 1 ? QStringLiteral("1 PDF") : QStringLiteral("%1 PDFs").arg(count);
}

QString pdfTitle(const QList<FileItem> &files, const QString &title)
{
    // Counts PDFs only, so other files in the list do not raise the number: "Lock" with three PDFs
    // and an image gives "Lock 3 PDFs", with one PDF just "Lock".
    const auto count = std::count_if(files.cbegin(), files.cend(), [](const FileItem &f) { return f.kind == FileKind::pdf; });
    return count < 2 ? title : title + QLatin1Char(' ') + pdfs(count);
}

// Page editor -------------------------------------------------------------------------------------------------

QColor docColor(qsizetype index)
{
    static const QColor colors[] = {QColor(0xF1, 0x64, 0x5A), QColor(0x35, 0xC3, 0xC0), QColor(0x6F, 0x74, 0xF0),
                                    QColor(0xF2, 0xB3, 0x3D), QColor(0xF2, 0x66, 0x8F)};
    // Colors repeat after five documents: index 6 gives the second one. A negative index is raised
    // to 0 first, because % would keep its sign and read before the array. The 5 must match the
    // table's length.
    return colors[std::max<qsizetype>(index, 0) % 5];
}

QString docTitle(const PdfEditorDoc &doc)
{
    return doc.name + QStringLiteral(".pdf");
}

QString docCount(const PdfEditorDoc &doc)
{
    return QStringLiteral("· ") + pages(doc.pages.size());
}

QString lockedOutText(const QStringList &names)
{
    return QStringLiteral("Left out (no password): ") + names.join(QStringLiteral(", ")) + QLatin1Char('.');
}

// Walks the documents in order, so the page named is found by its place in its document as it
// stands now. Selected ids that match no page are not counted.
QString selectionText(const QList<PdfEditorDoc> &docs, const QSet<QUuid> &selection)
{
    int count = 0;
    QString first;
    for (const PdfEditorDoc &doc : docs) {
        for (qsizetype at = 0; at < doc.pages.size(); ++at) {
            if (!selection.contains(doc.pages.at(at).id))
                continue;
            // Page numbers start at 1 while the index starts at 0. The name is filled in last, so
            // a "%1" inside a document's name stays as it is.
            if (count++ == 0)
                first = QStringLiteral("Page %1 of %2").arg(at + 1).arg(doc.name);
        }
    }
    if (count == 0)
        return QStringLiteral("Click a page to select it");
    return count == 1 ? first : QStringLiteral("%1 pages").arg(count);
}

namespace {

// A page that appears in two compositions counts twice, since it is written twice.
qsizetype pageTotal(const QList<PdfComposition> &compositions)
{
    qsizetype total = 0;
    for (const PdfComposition &composition : compositions)
        total += composition.pages.size();
    return total;
}

} // namespace

QString resultText(const QList<PdfComposition> &compositions)
{
    return pages(pageTotal(compositions)) + QStringLiteral(" · ") + pdfs(compositions.size());
}

// What is counted depends on the mode: selected pages for extracting, open documents for merging,
// and output files for the rest. Merging three documents reads "Merge 3 PDFs" although one file
// comes out.
QString mainTitle(PdfOutputMode mode, const QList<PdfEditorDoc> &docs, const QSet<QUuid> &selection,
                  const QList<PdfComposition> &compositions)
{
    switch (mode) {
    case PdfOutputMode::extractSelected: {
        int selected = 0;
        // Counts the pages that are both present and selected instead of taking the size of the
        // selection, which could include ids of pages no longer in a document.
        for (const PdfEditorDoc &doc : docs)
            selected += int(std::count_if(doc.pages.cbegin(), doc.pages.cend(),
                                          [&](const PdfPageRef &page) { return selection.contains(page.id); }));
        return selected == 1 ? QStringLiteral("Extract 1 page") : QStringLiteral("Extract %1 pages").arg(selected);
    }
    case PdfOutputMode::mergeOne:
        return docs.size() < 2 ? QStringLiteral("Save PDF") : QStringLiteral("Merge %1 PDFs").arg(docs.size());
    default:
        return saveTitle(compositions);
    }
}

QString saveTitle(const QList<PdfComposition> &compositions)
{
    return compositions.size() < 2 ? QStringLiteral("Save PDF") : QStringLiteral("Save %1 PDFs").arg(compositions.size());
}

std::optional<QString> saveSubtitle(const QList<PdfComposition> &compositions, PdfOutputMode mode)
{
    // With nothing to write, only modes that depend on a selection have advice to give; the others
    // return no subtitle.
    if (compositions.isEmpty()) {
        if (PdfOutputModes::needsSelection(mode))
            return QStringLiteral("Select some pages to save");
        return std::nullopt;
    }
    return pages(pageTotal(compositions)) + QStringLiteral(" → ") + pdfs(compositions.size());
}

// Must agree with disabledReason(): each mode that can be off for lack of documents or selected
// pages has its reason there.
bool isModeEnabled(PdfOutputMode mode, qsizetype docCount, qsizetype selectedCount, qsizetype totalPages)
{
    // Has no default case, so compilers that check enum switches can warn when a new mode is not
    // handled; the return after it covers values outside the enum.
    switch (mode) {
    case PdfOutputMode::separateDocs:
        return docCount > 1;
    case PdfOutputMode::extractSelected:
    case PdfOutputMode::splitBySelection:
        return selectedCount > 0;
    case PdfOutputMode::mergeOne:
    case PdfOutputMode::splitEveryN:
        return totalPages > 0;
    }
    return false;
}

std::optional<QString> disabledReason(PdfOutputMode mode)
{
    switch (mode) {
    case PdfOutputMode::separateDocs:
        return QStringLiteral("Add more than one PDF first");
    case PdfOutputMode::extractSelected:
    case PdfOutputMode::splitBySelection:
        return QStringLiteral("Select some pages first");
    // The remaining modes need nothing but pages, and no reason is given for them.
    default:
        return std::nullopt;
    }
}

int progressPercent(double fraction)
{
    // Rounds to the nearest whole percent after limiting the fraction to 0 to 1, so 0.996 gives
    // 100.
    return int(std::lround(std::clamp(fraction, 0.0, 1.0) * 100));
}

QString progressText(double fraction)
{
    // Cuts off instead of rounding, unlike progressPercent(): 0.996 reads "99% complete", and 100%
    // appears only when the fraction reaches 1.
    return QStringLiteral("%1% complete").arg(int(std::trunc(std::clamp(fraction, 0.0, 1.0) * 100)));
}

QString pageActionHelp(const QString &title, bool enabled)
{
    // The title is used as a verb in both forms: "Rotate" gives "Rotate selected pages" or "Select
    // pages to rotate".
    return enabled ? title + QStringLiteral(" selected pages") : QStringLiteral("Select pages to ") + title.toLower();
}

QString cellDescription(qint64 rotation)
{
    const QString hint = QStringLiteral("Tap to select. Drag to reorder.");
    return rotation == 0 ? hint : QStringLiteral("rotated %1°. ").arg(rotation) + hint;
}

// Compress ----------------------------------------------------------------------------------------------------

QString compressNote(PdfCompressLevel level)
{
    return QStringLiteral("Images are downsampled to about %1 DPI. Text stays sharp and selectable.")
        .arg(PdfCompressLevels::dpi(level));
}

std::optional<QString> formsWarning(int filesWithForms)
{
    // No value means there is no warning to show, which differs from an empty text.
    if (filesWithForms < 1)
        return std::nullopt;
    if (filesWithForms == 1)
        return QStringLiteral("One PDF has form fields, so it's kept as-is to avoid losing them.");
    return QStringLiteral("%1 PDFs have form fields, so they're kept as-is to avoid losing them.").arg(filesWithForms);
}

QList<PresetTile> levelTiles()
{
    return {
        {QStringLiteral("low"), QStringLiteral("envelope"), QStringLiteral("Smallest"), QStringLiteral("For email")},
        {QStringLiteral("medium"), QStringLiteral("scalemass"), QStringLiteral("Balanced"), QStringLiteral("Most PDFs")},
        {QStringLiteral("high"), QStringLiteral("printer"), QStringLiteral("Sharp"), QStringLiteral("For print")},
    };
}

// Images and PDF ----------------------------------------------------------------------------------------------

namespace {

int imageCount(const QList<FileItem> &files)
{
    return int(std::count_if(files.cbegin(), files.cend(), [](const FileItem &f) { return f.kind == FileKind::image; }));
}

qint64 pageSum(const QList<FileItem> &files)
{
    qint64 sum = 0;
    // Files whose page count is not known add 0, so the sum can grow as counts come in.
    for (const FileItem &file : files)
        sum += file.pageCount.value_or(0);
    return sum;
}

bool toPdf(const QList<FileItem> &files)
{
    // A single image is enough to choose the direction, so a list that mixes images and PDFs is
    // described as making a PDF.
    return imageCount(files) > 0;
}

} // namespace

QList<PresetTile> pageSizeTiles()
{
    return {
        {QStringLiteral("fitImage"), QStringLiteral("photo"), QStringLiteral("Fit image"), QStringLiteral("Page = photo")},
        {QStringLiteral("a4"), QStringLiteral("doc"), QStringLiteral("A4"), QStringLiteral("On paper")},
        {QStringLiteral("letter"), QStringLiteral("doc.text"), QStringLiteral("Letter"), QStringLiteral("US paper")},
    };
}

QString imagesPdfTitle(const QList<FileItem> &files)
{
    if (toPdf(files))
        return QStringLiteral("Make PDF");
    // Reached only without images; an empty list also gets the short title.
    return files.size() < 2 ? QStringLiteral("Export pages") : QStringLiteral("Export pages of %1 PDFs").arg(files.size());
}

QString imagesPdfDetail(const QList<FileItem> &files, const ImagesPdfOptions &options)
{
    if (toPdf(files))
        return pages(imageCount(files));
    return QStringLiteral("as ") + PageImageFormats::title(options.imageFormat);
}

FigureText imagesPdfFigure(const QList<FileItem> &files, const ImagesPdfOptions &options)
{
    // The two directions count different things: images become the pages of one PDF, while PDF
    // pages become the images of an export.
    if (toPdf(files)) {
        const int images = imageCount(files);
        return {QStringLiteral("1 PDF"),
                images == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages, in this order").arg(images)};
    }
    const qint64 total = pageSum(files);
    return {total == 1 ? QStringLiteral("1 image") : QStringLiteral("%1 images").arg(total),
            QStringLiteral("%1 dpi · one folder").arg(PageImageResolutions::dpi(options.resolution))};
}

// OCR ---------------------------------------------------------------------------------------------------------

QString pagesNote(int totalPages, int pagesWithText)
{
    // Held at 0 in case more pages with text are reported than there are pages. With 10 pages and
    // 4 with text, 6 are left to read.
    const int toRead = std::max(totalPages - pagesWithText, 0);
    if (pagesWithText == 0)
        return QStringLiteral("All %1 pages look scanned — every page gets OCR.").arg(totalPages);
    if (toRead == 0)
        return QStringLiteral("All %1 pages already have text, so they're kept as-is.").arg(totalPages);
    return QStringLiteral("%1 of %2 pages already have text — those are kept as-is. The other %3 get OCR.")
        .arg(pagesWithText)
        .arg(totalPages)
        .arg(toRead);
}

FigureText ocrFigure(int totalPages, int pagesToOCR)
{
    // Must be tested first: while no pages are counted, pagesToOCR can be 0 too, and the next test
    // would call the files already searchable.
    if (totalPages == 0)
        return {QStringLiteral("—"), QStringLiteral("Reading the pages…")};
    if (pagesToOCR == 0)
        return {QStringLiteral("Already searchable"), QStringLiteral("Every page has text")};
    return {pages(pagesToOCR), QStringLiteral("to read · of %1").arg(totalPages)};
}

QString ocrDetail(int pagesToOCR)
{
    return QStringLiteral("Reading ") + pages(pagesToOCR);
}

// Page numbers ------------------------------------------------------------------------------------------------

QList<PresetTile> positionTiles(PageNumberPosition current)
{
    QList<PresetTile> tiles{
        {QStringLiteral("bottomCenter"), QStringLiteral("arrow.down.to.line"), QStringLiteral("Bottom"), QStringLiteral("Centered")},
        {QStringLiteral("bottomRight"), QStringLiteral("arrow.down.right"), QStringLiteral("Corner"), QStringLiteral("Bottom right")},
        {QStringLiteral("topRight"), QStringLiteral("arrow.up.right"), QStringLiteral("Top"), QStringLiteral("Top right")},
    };
    // The ids in the tiles above have to match toString(); a differing one would add a "Custom"
    // tile for a position that already has its own.
    const QString id = PageNumberPositions::toString(current);
    if (std::none_of(tiles.cbegin(), tiles.cend(), [&](const PresetTile &tile) { return tile.id == id; }))
        tiles << PresetTile{id, QStringLiteral("slider.horizontal.3"), QStringLiteral("Custom"),
                            PageNumberPositions::title(current)};
    return tiles;
}

QString positionDetail(PageNumberPosition position)
{
    return QStringLiteral("at ") + PageNumberPositions::title(position).toLower();
}

// The range runs to the last number of the longest file, while the caption adds up the pages of
// all files. Starting at 5 with files of 3 and 10 pages gives "5–14" and "13 pages".
FigureText pageNumbersFigure(const QList<FileItem> &files, qint64 startAt)
{
    qint64 total = 0;
    qint64 longest = 0;
    for (const FileItem &file : files) {
        const qint64 count = file.pageCount.value_or(0);
        total += count;
        longest = std::max(longest, count);
    }
    // With no page count known there is no end to show, so the first two numbers stand in as a
    // pattern, such as "1, 2…".
    if (total == 0)
        return {QStringLiteral("%1, %2…").arg(startAt).arg(startAt + 1), QStringLiteral("Numbers on every page")};
    return {QStringLiteral("%1–%2").arg(startAt).arg(startAt + longest - 1), pages(total)};
}

QString startAtText(qint64 startAt)
{
    return QStringLiteral("First page is “%1”").arg(startAt);
}

// Password ----------------------------------------------------------------------------------------------------

bool passwordMismatch(const QString &newPassword, const QString &confirm)
{
    // An empty confirmation is not a mismatch, so no warning shows before the second field is
    // used; passwordCanRun() still refuses it.
    return !confirm.isEmpty() && newPassword != confirm;
}

bool passwordCanRun(bool hasFiles, PdfPasswordMode mode, const QString &newPassword, const QString &confirm)
{
    if (!hasFiles)
        return false;
    // Unlocking ignores both strings, so text left over from locking does not block it.
    if (mode == PdfPasswordMode::remove)
        return true;
    // The first test is needed because two empty strings are equal and would otherwise pass.
    return !newPassword.isEmpty() && confirm == newPassword;
}

} // namespace PdfTexts
