#pragma once

#include "Platform/Pdf/PdfDocument.h"
#include "Platform/Pdf/PdfStructure.h"

#include "Engine/Job.h"

#include <QString>
#include <QUrl>

#include <optional>

/// The PDF tools write "couldn't" in one of two ways, and each keeps its own.
enum class PdfApostrophe {
    straight,    ///< couldn't
    typographic, ///< couldn’t
};

/// What the PDF processors share: their common sentences and the opening of a source with the password its
/// job carries. Stateless; any thread.
class PdfStamper;

namespace PdfJobFrame {

/// "Pellovane couldn't read this PDF." with the tool's apostrophe.
QString unreadableMessage(PdfApostrophe apostrophe);
/// "This PDF is password-protected. Open it with its password, then try again."
QString lockedMessage();
/// "This PDF has no pages."
QString noPagesMessage();
/// "Pellovane couldn't read page <n> of this PDF." with the tool's apostrophe; `pageNumber` counts from 1.
QString unreadablePageMessage(int pageNumber, PdfApostrophe apostrophe);

/// Opens `source` for reading and rendering, unlocking it with `password` when it is locked (a file with an
/// owner password only opens without one). Throws ToolError with `unreadableMessage` (carrying the layer's
/// detail) when the file is no readable PDF, `lockedMessage` when it stays locked, `noPagesMessage` when it
/// has no page.
PdfDocument openSource(const QUrl &source, const std::optional<QString> &password, PdfApostrophe apostrophe);

/// Opens `source` for rewriting, the same way and with the same failures as `openSource`.
PdfStructure openStructure(const QUrl &source, const std::optional<QString> &password, PdfApostrophe apostrophe);

/// Removes whatever is at `path`, a file or a whole folder; nothing there is fine. Throws FileSystemError.
void removeExisting(const QString &path);

/// The last step of a stamping tool: stops when `cancel` fired, writes the stamped document to `outputPath`
/// (a failure becomes `ToolError(writeFailure, cause)`) and reports the progress as complete.
void writeStamped(PdfStamper &stamper, const QString &outputPath, const QString &writeFailure,
                  const CancelToken &cancel, const ProgressCallback &progress);

} // namespace PdfJobFrame
