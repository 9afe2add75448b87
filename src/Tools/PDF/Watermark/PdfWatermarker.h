#pragma once

#include "Engine/Job.h"
#include "Tools/Shared/WatermarkDescription.h"

#include <QString>
#include <QUrl>

#include <optional>

/// Stamps a watermark (a logo and a text layer) on every page of a PDF. The layers are placed over the pages
/// as they are, so annotations, links, form fields, the outline and the document information stay; the copy
/// is written without encryption. Stateless; any worker thread.
namespace PdfWatermarker {

/// Writes the watermarked copy of `source` to `destination` (replacing a file there). Each layer is placed
/// and sized from the page as it is shown (its own rotation applied), its opacity kept as the PDF's constant
/// alpha; the text goes in as a picture. A logo file that cannot be read leaves its layer out. Reports
/// page / pages × 0.95 after each page and 1 once written. Throws ToolError "Add a logo or some text to use
/// as the watermark.", "Pellovane couldn't read this PDF.", the locked and no-pages sentences, "Pellovane
/// couldn't read page <n> of this PDF.", "Pellovane couldn't write the watermarked PDF."; FileSystemError when
/// a file at `destination` cannot be removed; Cancelled.
void watermark(const QUrl &source, const QUrl &destination, const WatermarkSpec &spec,
               const std::optional<QString> &password, const ProgressCallback &progress, const CancelToken &cancel);

} // namespace PdfWatermarker
