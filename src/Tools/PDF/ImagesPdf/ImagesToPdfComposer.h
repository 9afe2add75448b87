#pragma once

#include "Engine/Job.h"
#include "Tools/PDF/ImagesPdf/ImagesPdfOptions.h"

#include <QList>
#include <QUrl>

/// Puts pictures into one PDF, one upright picture per page on white. JPEG files keep their own bytes (no
/// second lossy pass, so the PDF is about as large as the photos); PNG, GIF, TIFF and BMP pictures are stored
/// without loss; other kinds (HEIC, WebP) as JPEG at quality 90. Stateless; any worker thread.
namespace ImagesToPdfComposer {

/// Writes the pictures of `images`, in order, to `output` with pages sized by `pageSize`, reporting the
/// pages written divided by the number of images after each page. Files that hold no readable picture are
/// passed over. Returns the size of the written file (0 when it cannot be read). Throws ToolError "Add at
/// least one image to make a PDF." for an empty list, "Pellovane couldn't create the PDF." when the output
/// cannot be made or written, "Pellovane couldn't read any of these images." (leaving no file) when no page
/// was written; FileSystemError when a file already at `output` cannot be removed.
qint64 compose(const QList<QUrl> &images, const QUrl &output, PdfPageSize pageSize, const ProgressCallback &progress);

} // namespace ImagesToPdfComposer
