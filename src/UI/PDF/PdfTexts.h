#pragma once

#include "UI/Strips/PresetTiles.h"
#include "UI/Video/VideoTexts.h"

#include "Model/FileItem.h"
#include "Tools/PDF/Compress/PdfCompressOptions.h"
#include "Tools/PDF/ImagesPdf/ImagesPdfOptions.h"
#include "Tools/PDF/PageNumbers/PageNumberOptions.h"
#include "Tools/PDF/Pages/PdfComposition.h"
#include "Tools/PDF/Pages/PdfEditorDoc.h"
#include "Tools/PDF/Pages/PdfPagesOptions.h"
#include "Tools/PDF/Password/PdfPasswordOptions.h"

#include <QColor>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

/// The titles, figures and sentences of the PDF screens, as pure functions of the working files and the tool
/// models' values. Any thread.
namespace PdfTexts {

/// "1 page" / "<n> pages".
QString pages(qint64 count);
/// "1 PDF" / "<n> PDFs".
QString pdfs(qint64 count);

/// The main title of the PDF strips: `title`, and from two PDFs on a space, their count and " PDFs". Only
/// the PDFs of the list count, as only they become jobs.
QString pdfTitle(const QList<FileItem> &files, const QString &title);

// Page editor -------------------------------------------------------------------------------------------------

/// The marker colour of the document at `index` (the five colours repeat).
QColor docColor(qsizetype index);
/// "<name>.pdf".
QString docTitle(const PdfEditorDoc &doc);
/// "· 1 page" / "· <n> pages".
QString docCount(const PdfEditorDoc &doc);
/// "Left out (no password): a.pdf, b.pdf."
QString lockedOutText(const QStringList &names);
/// "Click a page to select it", "Page 3 of Report" or "<n> pages".
QString selectionText(const QList<PdfEditorDoc> &docs, const QSet<QUuid> &selection);
/// "<pages> · <PDFs>" of what a run would write.
QString resultText(const QList<PdfComposition> &compositions);
/// The strip's main title for the mode: "Extract 2 pages", "Merge 3 PDFs", "Save 2 PDFs", "Save PDF".
QString mainTitle(PdfOutputMode mode, const QList<PdfEditorDoc> &docs, const QSet<QUuid> &selection,
                  const QList<PdfComposition> &compositions);
/// The options panel's save title: "Save PDF" below two compositions, else "Save <n> PDFs".
QString saveTitle(const QList<PdfComposition> &compositions);
/// "12 pages → 3 PDFs"; with nothing to write "Select some pages to save" for a selection mode, else none.
std::optional<QString> saveSubtitle(const QList<PdfComposition> &compositions, PdfOutputMode mode);
/// Whether the output picker offers `mode` for these documents and this selection.
bool isModeEnabled(PdfOutputMode mode, qsizetype docCount, qsizetype selectedCount, qsizetype totalPages);
/// Why a disabled row is disabled, for the modes that say so.
std::optional<QString> disabledReason(PdfOutputMode mode);
/// The strip's progress figure: the percentage, halves away from zero.
int progressPercent(double fraction);
/// The panel's cancel bar: the percentage truncated, then "% complete".
QString progressText(double fraction);
/// The help of a page action: "Rotate selected pages" or, disabled, "Select pages to extract".
QString pageActionHelp(const QString &title, bool enabled);
/// A cell's accessible description: "rotated 90°. " when turned, then how to use it.
QString cellDescription(qint64 rotation);

// Compress ----------------------------------------------------------------------------------------------------

/// "Images are downsampled to about 150 DPI. Text stays sharp and selectable."
QString compressNote(PdfCompressLevel level);
/// The form-field warning, or none without such PDFs.
std::optional<QString> formsWarning(int filesWithForms);
/// The strip's level tiles, low to high.
QList<PresetTile> levelTiles();

// Images and PDF ----------------------------------------------------------------------------------------------

QList<PresetTile> pageSizeTiles();
/// The strip's main title, working detail and result figure for the list.
QString imagesPdfTitle(const QList<FileItem> &files);
QString imagesPdfDetail(const QList<FileItem> &files, const ImagesPdfOptions &options);
FigureText imagesPdfFigure(const QList<FileItem> &files, const ImagesPdfOptions &options);

// OCR ---------------------------------------------------------------------------------------------------------

/// The note on pages that already have text; meant for a total of one page or more.
QString pagesNote(int totalPages, int pagesWithText);
FigureText ocrFigure(int totalPages, int pagesToOCR);
/// "Reading 1 page" / "Reading <n> pages".
QString ocrDetail(int pagesToOCR);

// Page numbers ------------------------------------------------------------------------------------------------

/// The three fixed position tiles, and a fourth "Custom" one for a position none of them names.
QList<PresetTile> positionTiles(PageNumberPosition current);
/// "at bottom center".
QString positionDetail(PageNumberPosition position);
/// The numbers the batch writes: from `startAt` to the last number of the longest PDF (each PDF is
/// numbered from `startAt` on its own), over the count of pages numbered in all.
FigureText pageNumbersFigure(const QList<FileItem> &files, qint64 startAt);
/// First page is “<n>”.
QString startAtText(qint64 startAt);

// Password ----------------------------------------------------------------------------------------------------

/// The confirmation is typed and differs from the password (exactly: nothing trimmed, case counts).
bool passwordMismatch(const QString &newPassword, const QString &confirm);
/// Whether the password strip may start.
bool passwordCanRun(bool hasFiles, PdfPasswordMode mode, const QString &newPassword, const QString &confirm);

} // namespace PdfTexts
