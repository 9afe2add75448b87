/*
 * Opens a PDF, with its current password if needed, and writes either an encrypted or an
 * unencrypted copy. The source is opened before the destination is touched, and errors of the PDF
 * layer become sentences for the user, with a different one for reading and for writing.
 */
#include "Tools/PDF/Password/PdfPasswordProcessor.h"

#include "Engine/JobFiles.h"
#include "Engine/ToolError.h"
#include "Platform/Pdf/PdfStructure.h"

namespace PdfPasswordProcessor {

namespace {

QString readFailure()
{
    return QStringLiteral("Pellovane couldn't read this PDF.");
}

QString writeFailure()
{
    return QStringLiteral("Pellovane couldn't write the PDF.");
}

PdfStructure openSource(const QUrl &source, const std::optional<QString> &unlockPassword)
{
    if (!source.isLocalFile())
        throw ToolError(readFailure(), QStringLiteral("not a local file: %1").arg(source.toString()));
    try {
        return PdfStructure::open(source.toLocalFile(), unlockPassword);
    } catch (const PdfPasswordError &) {
        // A missing or wrong password gets its own sentence, because the user can act on it; this
        // handler stands before the general one for that reason.
        throw ToolError(
            QStringLiteral("This PDF is password-protected. Open it with its current password, then try again."));
    } catch (const PdfError &error) {
        throw ToolError(readFailure(), error);
    }
}

} // namespace

void process(const QUrl &source, const QUrl &destination, PdfPasswordMode mode,
             const std::optional<QString> &newPassword, const std::optional<QString> &unlockPassword)
{
    // Must come before the removal below: a source that is unreadable or stays locked throws here,
    // and a file already at the destination is left alone.
    const PdfStructure document = openSource(source, unlockPassword);
    const QString outputPath = destination.toLocalFile();
    JobFiles::removeExisting(outputPath);

    try {
        if (mode == PdfPasswordMode::remove) {
            if (document.pageCount() < 1)
                throw ToolError(QStringLiteral("This PDF has no pages."));
            document.writeUnprotected(outputPath);
            return;
        }
        // The password is used exactly as typed, so the one the user confirmed is the one that opens the
        // file; only a password of nothing but white space is refused.
        const QString password = newPassword.value_or(QString());
        // Trimming serves this test only: " a " passes and is used with its spaces, while a
        // missing password counts as empty and is refused.
        if (password.trimmed().isEmpty())
            throw ToolError(QStringLiteral("Enter a password to protect the PDF."));
        document.writeProtected(outputPath, password);
    } catch (const PdfError &error) {
        throw ToolError(writeFailure(), error);
    }
}

} // namespace PdfPasswordProcessor
