/*
 * Turns each page of a PDF into an image file in a fresh folder. render opens the document,
 * replaces the folder, fixes the settings shared by all pages, and then renders, writes and
 * measures one page at a time. The first page that fails ends the job with an error naming that
 * page.
 */
#include "Tools/PDF/ImagesPdf/PdfToImagesRenderer.h"

#include "Engine/FileSystemError.h"
#include "Engine/ToolError.h"
#include "Platform/Imaging/ImageWriter.h"
#include "Platform/Imaging/ImagingError.h"
#include "Tools/PDF/Shared/PdfJobFrame.h"

#include <QColorSpace>
#include <QDir>
#include <QFileInfo>

namespace PdfToImagesRenderer {

namespace {

constexpr double kQuality = 0.9;

QString fileName(const QString &baseName, int pageNumber, int numberWidth, PageImageFormat format)
{
    return QStringLiteral("%1 page %2.%3")
        .arg(baseName)
        .arg(pageNumber, numberWidth, 10, QLatin1Char('0'))
        .arg(PageImageFormats::fileExtension(format));
}

} // namespace

qint64 render(const QUrl &pdf, const QUrl &folder, const QString &baseName, const ImagesPdfOptions &options,
              const std::optional<QString> &password, const ProgressCallback &progress, const CancelToken &cancel)
{
    const PdfApostrophe apostrophe = PdfApostrophe::straight;
    // Opened before the folder is touched, so a PDF that cannot be opened leaves an earlier folder
    // in place.
    const PdfDocument document = PdfJobFrame::openSource(pdf, password, apostrophe);

    const QString folderPath = folder.toLocalFile();
    PdfJobFrame::removeExisting(folderPath);
    if (!QDir().mkpath(folderPath))
        throw FileSystemError(QStringLiteral("create folder"), folderPath,
                              QStringLiteral("the folder could not be created"));

    const int pages = document.pageCount();
    // Padding to the digits of the page count makes names sort in page order: with 12 pages, page
    // 3 becomes "page 03", while with 9 pages it stays "page 3".
    const int numberWidth = int(QString::number(pages).size());
    // At 150 dpi the scale is 150 / 72, about 2.083, so a page 612 points wide becomes 1275 pixels
    // wide.
    const double scale = PageImageResolutions::scale(options.resolution);
    const PageImageFormat format = options.imageFormat;
    const PdfPageBackground background =
        PageImageFormats::hasAlpha(format) ? PdfPageBackground::transparent : PdfPageBackground::white;
    const ImageType type = format == PageImageFormat::png ? ImageType::png : ImageType::jpeg;

    qint64 written = 0;
    for (int number = 1; number <= pages; ++number) {
        cancel.throwIfCancelled();
        // A page that cannot be rendered or written fails the job: a folder missing pages must not pass for
        // the whole document.
        QImage image;
        try {
            // The document counts pages from 0, while file names, messages and progress count from
            // 1.
            image = document.renderPage(number - 1, scale, background);
        } catch (const PdfError &error) {
            throw ToolError(PdfJobFrame::unreadablePageMessage(number, apostrophe), error);
        }
        // This only tags the image as sRGB; the pixel values are not converted.
        image.setColorSpace(QColorSpace::SRgb);
        const QString path = QDir(folderPath).filePath(fileName(baseName, number, numberWidth, format));
        try {
            ImageWriter::write(image, path, type, kQuality);
        } catch (const ImagingError &error) {
            throw ToolError(QStringLiteral("Pellovane couldn't write the image of page %1.").arg(number), error);
        }
        written += QFileInfo(path).size();
        progress(double(number) / double(pages));
    }
    // Catches a cancel that arrives during the last page, after the loop's final test.
    cancel.throwIfCancelled();
    return written;
}

} // namespace PdfToImagesRenderer
