/*
 * Shrinks a PDF by recompressing its pictures page by page, or copies the source when that gains
 * nothing. compress first opens the document to look for form fields, then opens its structure
 * separately for the picture work, and writes only after the last page is done. The ways that end
 * in a copy go through copySource, so progress also ends at 1 there.
 */
#include "Tools/PDF/Compress/PdfCompressor.h"

#include "Engine/ToolError.h"
#include "Platform/Core/Logging.h"
#include "Platform/Core/OutputFile.h"
#include "Platform/Pdf/PdfImageCompressor.h"
#include "Tools/PDF/Shared/PdfJobFrame.h"

#include <QFileInfo>

namespace PdfCompressor {

namespace {

constexpr PdfApostrophe kApostrophe = PdfApostrophe::typographic;

QString writeFailure()
{
    return QStringLiteral("Pellovane couldn\u2019t write the compressed PDF.");
}

// Also replaces a rewrite that compress has just written and found no smaller than the source.
qint64 copySource(const QString &sourcePath, const QString &outputPath, const ProgressCallback &progress)
{
    PdfJobFrame::removeExisting(outputPath);
    OutputFile::copyFile(sourcePath, outputPath); // every write checked, a refusal with the system's number
    progress(1.0);
    return QFileInfo(outputPath).size();
}

} // namespace

bool hasFormFields(const QUrl &url, const std::optional<QString> &password)
{
    if (!url.isLocalFile())
        return false;
    try {
        PdfDocument document = PdfDocument::open(url.toLocalFile());
        // The order of the tests matters: the password is read only when the document is locked
        // and one was given.
        if (document.isLocked() && (!password || !document.unlock(*password)))
            return false;
        return document.hasFormFields();
    } catch (const PdfError &error) {
        qCInfo(lcPdf) << "no form fields in a PDF that does not open:" << error.what();
        return false;
    }
}

qint64 compress(const QUrl &source, const QUrl &destination, PdfCompressLevel level,
                const std::optional<QString> &password, const ProgressCallback &progress, const CancelToken &cancel)
{
    const QString sourcePath = source.toLocalFile();
    const QString outputPath = destination.toLocalFile();
    {
        // The braces close this document before the structure is opened from the same source.
        const PdfDocument document = PdfJobFrame::openSource(source, password, kApostrophe);
        // Forms are copied whole: their fields are the document, and nothing should touch them.
        if (document.hasFormFields())
            return copySource(sourcePath, outputPath, progress);
    }

    PdfImageCompressor compressor(PdfJobFrame::openStructure(source, password, kApostrophe));
    const PdfImageSettings settings{PdfCompressLevels::dpi(level), PdfCompressLevels::jpegQuality(level), 2400};
    const int pages = compressor.pageCount();
    int replaced = 0;
    for (int index = 0; index < pages; ++index) {
        cancel.throwIfCancelled();
        try {
            replaced += compressor.compressPage(index, settings);
        } catch (const PdfError &error) {
            // Pages are counted from 0 here but from 1 in the message.
            throw ToolError(PdfJobFrame::unreadablePageMessage(index + 1, kApostrophe), error);
        }
        // The last 5 percent is left for writing: page 4 of 10 reports 0.38.
        progress(double(index + 1) / double(pages) * 0.95);
    }
    // The loop checks before each page, so this catches a cancellation during the last one, before
    // an existing output is removed.
    cancel.throwIfCancelled();
    // With no picture to shrink, a rewrite would only repack the same content: the source is the result.
    if (replaced == 0)
        return copySource(sourcePath, outputPath, progress);
    PdfJobFrame::removeExisting(outputPath);
    try {
        compressor.write(outputPath);
    } catch (const PdfError &error) {
        throw ToolError(writeFailure(), error);
    }

    const QFileInfo sourceInfo(sourcePath);
    const qint64 written = QFileInfo(outputPath).size();
    // QFileInfo gives 0 for a missing file, so an absent or empty output is not mistaken for a
    // very small one.
    if (written > 0 && written < sourceInfo.size()) {
        progress(1.0);
        return written;
    }
    // Not smaller: the source itself is the better result.
    return copySource(sourcePath, outputPath, progress);
}

} // namespace PdfCompressor
