#pragma once

#include "Engine/Job.h"
#include "Tools/PDF/PageNumbers/PageNumberOptions.h"

#include <QFont>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <optional>

/// Stamps a number on every page of a PDF. The numbers are placed over the pages as they are, so annotations,
/// links, form fields, the outline and the document information stay. Stateless; any worker thread.
namespace PdfPageNumberer {

/// Writes the numbered copy of `source` to `destination` (replacing a file there): page i (from 1) shows
/// `string(number: startAt + i - 1, last: startAt + pages - 1)` in the system font at the size's points, in
/// black, 28 points in from the edges of the page as it is shown. Reports i / pages × 0.95 after each page
/// and 1 once written. Throws ToolError "Pellovane couldn't read this PDF.", the locked and no-pages
/// sentences, "Pellovane couldn't read page <n> of this PDF.", "The page numbers would not fit in a whole
/// number.", "Pellovane couldn't write the numbered PDF."; FileSystemError when a file at `destination`
/// cannot be removed; Cancelled.
void addNumbers(const QUrl &source, const QUrl &destination, const PageNumberOptions &options,
                const std::optional<QString> &password, const ProgressCallback &progress, const CancelToken &cancel);

/// The text's baseline origin on a page of `pageSize` points shown upright, measured from the page's
/// bottom-left corner (y grows upward), each coordinate rounded half away from zero: x is 28 from the left,
/// centred, or 28 from the right; the baseline lies 28 + descent above the bottom or 28 + ascent below the
/// top.
QPointF baselineOrigin(PageNumberPosition position, const QSizeF &pageSize, double textWidth, double ascent,
                       double descent);

/// The font the numbers are printed in at `size`.
QFont font(PageNumberSize size);

} // namespace PdfPageNumberer
