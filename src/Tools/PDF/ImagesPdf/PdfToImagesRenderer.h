#pragma once

#include "Engine/Job.h"
#include "Tools/PDF/ImagesPdf/ImagesPdfOptions.h"

#include <QString>
#include <QUrl>

#include <optional>

/// Renders every page of a PDF, upright, into its own PNG or JPEG file inside a new folder. Stateless; any
/// worker thread.
namespace PdfToImagesRenderer {

/// Replaces whatever is at `folder` with a new folder holding "<baseName> page <n>.<ext>" for every page
/// of `pdf` (n padded with zeros to the digits of the page count), each page's side in points times the
/// resolution's scale (rounded) in pixels; a PNG is transparent where the page paints nothing, a JPEG white.
/// Reports the pages done divided by the page count after each page and returns the summed size of the
/// files. Throws ToolError with the frame's straight-apostrophe sentences (unreadable, locked, no pages),
/// "Pellovane couldn't read page <n> of this PDF." when a page cannot be rendered (too large included),
/// "Pellovane couldn't write the image of page <n>." when its file cannot be written; FileSystemError when
/// the folder cannot be replaced; Cancelled when `cancel` fires (tested before every page).
qint64 render(const QUrl &pdf, const QUrl &folder, const QString &baseName, const ImagesPdfOptions &options,
              const std::optional<QString> &password, const ProgressCallback &progress, const CancelToken &cancel);

} // namespace PdfToImagesRenderer
