#pragma once

#include "Tools/PDF/Password/PdfPasswordOptions.h"

#include <QString>
#include <QUrl>

#include <optional>

/// Protects a PDF with a password, or writes a copy that opens without one. The passwords go to the PDF
/// library only: never into a message, a log or a file other than the encrypted PDF itself. Stateless; any
/// worker thread.
namespace PdfPasswordProcessor {

/// Opens `source` (with `unlockPassword` when it is protected) and writes `destination`, replacing a file
/// there:
/// - `add`: the whole document encrypted with AES-256, `newPassword` trimmed of white space at both ends as
///   both the user and the owner password, no permission withheld (an already protected source gets the
///   new password instead of its old one);
/// - `remove`: the whole document without encryption; outline, links and document information stay as
///   they are (`newPassword` is ignored).
/// Throws ToolError "Pellovane couldn't read this PDF." (not a PDF), "This PDF is password-protected. Open
/// it with its current password, then try again." (locked, no fitting password), "This PDF has no pages."
/// (remove mode), "Enter a password to protect the PDF." (add mode, empty password), "Pellovane couldn't
/// write the PDF."; FileSystemError when a file already at `destination` cannot be removed.
void process(const QUrl &source, const QUrl &destination, PdfPasswordMode mode,
             const std::optional<QString> &newPassword, const std::optional<QString> &unlockPassword);

} // namespace PdfPasswordProcessor
