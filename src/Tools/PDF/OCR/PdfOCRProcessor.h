#pragma once

#include "Engine/Job.h"

#include <QSizeF>
#include <QString>
#include <QUrl>

#include <optional>

/// Makes a PDF searchable: every page without text of its own is rendered, read with text recognition and
/// given an invisible text layer over the words it came from; the pages themselves, their annotations, form
/// fields, the outline and the document information stay as they are. Pages are read side by side, one
/// worker thread per core, each with its own copy of the document and its own recogniser, and are written
/// back in order. Stateless; any worker thread.
namespace PdfOCRProcessor {

struct Outcome {
    qint64 byteSize = 0;
};

/// Pixels per point a page of `pageSize` points is read at: 200 dpi unless its long side would then pass
/// 4000 pixels (1 for a page with no size).
double renderScale(const QSizeF &pageSize);

/// Writes the searchable copy of `source` to `destination` (replacing a file there), reading `language` (a
/// catalogue code; nothing for automatic). Pages that already hold text are kept as they are; a page that
/// cannot be rendered or read is kept without a text layer. Reports (i + 1) / pages × 0.95 after each page, in
/// page order, and 1 once written; a cancel stops every worker within the page it is reading. Throws
/// ToolError "Pellovane couldn’t read this PDF.", the locked and no-pages sentences, "Pellovane couldn’t
/// prepare text recognition for this language.", "Pellovane couldn’t write the searchable PDF.";
/// FileSystemError when a file at `destination` cannot be removed; Cancelled.
/// `workers` is how many pages are read at once: 0 for one per core.
Outcome makeSearchable(const QUrl &source, const QUrl &destination, const std::optional<QString> &language,
                       const std::optional<QString> &password, const ProgressCallback &progress,
                       const CancelToken &cancel, int workers = 0);

} // namespace PdfOCRProcessor
