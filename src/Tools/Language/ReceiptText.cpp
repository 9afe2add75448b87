/*
 * Picks a route to the text by the kind of file. An image goes straight to recognition; a PDF
 * first offers its embedded text, and its pages are rendered and recognised only when that text is
 * too short. Both recognition routes join their lines through `linesOf`, and both end in a
 * ToolError rather than hand back blank text.
 */
#include "Tools/Language/ReceiptText.h"

#include "Engine/ToolError.h"
#include "Model/FileItem.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Core/Logging.h"
#include "Platform/Language/TextBoundaries.h"
#include "Platform/Pdf/PdfDocument.h"
#include "Platform/Vision/TextLineReader.h"
#include "Tools/Images/ImageEncoder.h"
#include "Tools/PDF/Shared/PdfJobFrame.h"

#include <QStringList>

#include <optional>

namespace {

// Below this many visible characters a PDF's own text is taken for a scan's stray marks.
constexpr int kMinimumPdfTextCharacters = 21;
constexpr double kRenderScale = 2.0;

const QString kNoText = QStringLiteral("Pellovane couldn't read any text on this receipt.");

// The reader is passed in so that a run over several pages can reuse one instead of creating one
// per page.
QString linesOf(TextLineReader &reader, const QImage &image)
{
    QStringList lines;
    for (const TextLine &line : reader.read(image))
        lines.append(line.text);
    return lines.join(QLatin1Char('\n'));
}

QString imageText(const FileItem &file)
{
    const QImage image = ImageEncoder::uprightImage(file.url);
    if (image.isNull())
        throw ToolError(QStringLiteral("Pellovane couldn't read this image."));
    const QString text = ReceiptText::ocr(image);
    // Trimming serves only this test; the text is returned with its whitespace.
    if (text.trimmed().isEmpty())
        throw ToolError(kNoText);
    return text;
}

/// Every page rendered and read; a page that cannot be rendered adds nothing, one that cannot be read adds an
/// empty line.
QString recognizedPages(const PdfDocument &document, const CancelToken &cancel)
{
    // Created at the first page that renders and then reused. If creating it throws a VisionError,
    // the optional stays empty and the next page tries again.
    std::optional<TextLineReader> reader;
    QString text;
    for (int index = 0; index < document.pageCount(); ++index) {
        // Checked once per page and outside the try blocks, so a cancellation takes effect before
        // the next page is rendered and is not logged as a page failure.
        cancel.throwIfCancelled();
        QImage page;
        try {
            page = document.renderPage(index, kRenderScale, PdfPageBackground::white);
        } catch (const PdfError &error) {
            qCWarning(lcPdf).noquote() << "Skipping a receipt page that cannot be rendered:" << error.what();
            continue;
        }
        try {
            if (!reader)
                reader.emplace(TextLineReader::Layout::page);
            text += linesOf(*reader, page);
        } catch (const VisionError &error) {
            qCWarning(lcImaging).noquote() << "Reading a receipt page's text failed:" << error.what();
        }
        text += QLatin1Char('\n');
    }
    return text;
}

QString pdfText(const FileItem &file, const CancelToken &cancel)
{
    PdfDocument document = PdfJobFrame::openSource(file.url, std::nullopt, PdfApostrophe::straight);

    QString text;
    for (int index = 0; index < document.pageCount(); ++index) {
        try {
            text += document.pageText(index);
        } catch (const PdfError &error) {
            qCWarning(lcPdf).noquote() << "Skipping the text of a receipt page:" << error.what();
        }
        text += QLatin1Char('\n');
    }
    // The trim keeps the line breaks added after blank pages at either end from counting: a scan
    // whose pages yield nothing counts 0, not one per page. A count of 20 goes on to recognition,
    // 21 is returned as it is.
    if (TextBoundaries::graphemeCount(text.trimmed()) >= kMinimumPdfTextCharacters)
        return text;

    // The recognised text replaces the short embedded text; the two are not combined.
    const QString recognized = recognizedPages(document, cancel);
    if (recognized.trimmed().isEmpty())
        throw ToolError(kNoText);
    return recognized;
}

} // namespace

QString ReceiptText::ocr(const QImage &image)
{
    TextLineReader reader(TextLineReader::Layout::page);
    return linesOf(reader, image);
}

QString ReceiptText::extract(const FileItem &file, const CancelToken &cancel)
{
    switch (file.kind) {
    case FileKind::image:
        return imageText(file);
    case FileKind::pdf:
        return pdfText(file, cancel);
    case FileKind::video:
    case FileKind::audio:
    case FileKind::document:
        // Unsupported kinds leave the switch for the throw below. With no default label, a
        // compiler can warn when a new kind is not handled here.
        break;
    }
    throw ToolError(QStringLiteral("Receipts works on images and PDFs."));
}
