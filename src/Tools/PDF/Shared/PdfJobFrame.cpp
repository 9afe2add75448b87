/*
 * Holds the steps and sentences the PDF tools have in common. A tool opens its source through
 * openSource or openStructure, which turn errors of the PDF layer into ToolError, clears its
 * output path with removeExisting, and a stamping tool ends with writeStamped.
 */
#include "Tools/PDF/Shared/PdfJobFrame.h"

#include "Platform/Pdf/PdfStamper.h"

#include "Engine/FileSystemError.h"
#include "Engine/JobFiles.h"
#include "Engine/ToolError.h"

#include <QDir>
#include <QFileInfo>

namespace PdfJobFrame {

namespace {

QString couldnt(PdfApostrophe apostrophe)
{
    return apostrophe == PdfApostrophe::straight ? QStringLiteral("couldn't") : QStringLiteral("couldn\u2019t");
}

} // namespace

QString unreadableMessage(PdfApostrophe apostrophe)
{
    return QStringLiteral("Pellovane %1 read this PDF.").arg(couldnt(apostrophe));
}

QString lockedMessage()
{
    return QStringLiteral("This PDF is password-protected. Open it with its password, then try again.");
}

QString noPagesMessage()
{
    return QStringLiteral("This PDF has no pages.");
}

QString unreadablePageMessage(int pageNumber, PdfApostrophe apostrophe)
{
    // The calls fill %1 and then %2, so page 3 with the straight form reads "Pellovane couldn't
    // read page 3 of this PDF."
    return QStringLiteral("Pellovane %1 read page %2 of this PDF.").arg(couldnt(apostrophe)).arg(pageNumber);
}

PdfDocument openSource(const QUrl &source, const std::optional<QString> &password, PdfApostrophe apostrophe)
{
    if (!source.isLocalFile())
        throw ToolError(unreadableMessage(apostrophe), QStringLiteral("not a local file: %1").arg(source.toString()));
    // The optional lets the document be created inside the try block and still be used after it.
    std::optional<PdfDocument> document;
    try {
        document.emplace(PdfDocument::open(source.toLocalFile()));
    } catch (const PdfError &error) {
        throw ToolError(unreadableMessage(apostrophe), error);
    }
    // The order of the tests matters: a document that is not locked skips the password altogether,
    // and unlock is tried only when a password was given.
    if (document->isLocked() && (!password || !document->unlock(*password)))
        throw ToolError(lockedMessage());
    // Counted only after unlocking, so a locked file is reported as locked and not as empty.
    if (document->pageCount() < 1)
        throw ToolError(noPagesMessage());
    return std::move(*document);
}

PdfStructure openStructure(const QUrl &source, const std::optional<QString> &password, PdfApostrophe apostrophe)
{
    if (!source.isLocalFile())
        throw ToolError(unreadableMessage(apostrophe), QStringLiteral("not a local file: %1").arg(source.toString()));
    std::optional<PdfStructure> document;
    try {
        // Unlike openSource, the password goes in with the opening itself, so a locked file shows
        // up as an exception and not as a state to ask for.
        document.emplace(PdfStructure::open(source.toLocalFile(), password));
    } catch (const PdfPasswordError &) {
        throw ToolError(lockedMessage());
    } catch (const PdfError &error) {
        throw ToolError(unreadableMessage(apostrophe), error);
    }
    if (document->pageCount() < 1)
        throw ToolError(noPagesMessage());
    return std::move(*document);
}

void removeExisting(const QString &path)
{
    const QFileInfo info(path);
    // isDir follows symbolic links, so a link to a folder would count as a folder here. The second
    // test sends such a link to the plain file removal, which keeps the contents of the folder it
    // points to from being deleted.
    if (info.isDir() && !info.isSymLink()) {
        if (!QDir(path).removeRecursively())
            throw FileSystemError(QStringLiteral("remove folder"), path,
                                  QStringLiteral("the folder could not be removed"));
        return;
    }
    JobFiles::removeExisting(path);
}

void writeStamped(PdfStamper &stamper, const QString &outputPath, const QString &writeFailure,
                  const CancelToken &cancel, const ProgressCallback &progress)
{
    // Last chance to cancel; the write itself gets no token.
    cancel.throwIfCancelled();
    try {
        stamper.write(outputPath);
    } catch (const PdfError &error) {
        throw ToolError(writeFailure, error);
    }
    // Reached only when the write has returned without an error, so 1.0 means the file is written.
    progress(1.0);
}

} // namespace PdfJobFrame
