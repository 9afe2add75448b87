#pragma once

#include "Engine/Job.h"
#include "Tools/PDF/Compress/PdfCompressOptions.h"

#include <QString>
#include <QUrl>

#include <optional>

/// Makes smaller copies of PDFs by scaling their pictures down and storing them as JPEG; text, fonts, links,
/// the outline, the document information and page rotation stay. Never hands back a file larger than the
/// source. Stateless; any worker thread.
namespace PdfCompressor {

/// Whether any page of the PDF at `url` holds a form field. A file that does not open, or stays locked with
/// `password`, has none.
bool hasFormFields(const QUrl &url, const std::optional<QString> &password);

/// Writes the compressed copy of `source` to `destination` (replacing a file there) and returns its size.
/// A source with form fields, one with no picture to shrink, or one the rewrite does not make smaller, is
/// copied unchanged. Reports
/// page / pages × 0.95 after each page and 1 at the end. Throws ToolError "Pellovane couldn’t read this
/// PDF.", the locked and no-pages sentences, "Pellovane couldn’t read page <n> of this PDF.", "Pellovane
/// couldn’t write the compressed PDF."; FileSystemError when the source cannot be copied or a file at
/// `destination` cannot be removed; Cancelled.
qint64 compress(const QUrl &source, const QUrl &destination, PdfCompressLevel level,
                const std::optional<QString> &password, const ProgressCallback &progress, const CancelToken &cancel);

} // namespace PdfCompressor
