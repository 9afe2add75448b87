#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

/// The page an image gets in images to PDF.
enum class PdfPageSize { fitImage, a4, letter };

namespace PdfPageSizes {

/// Points left free on every side of a paper page.
constexpr double kMargin = 24.0;

/// Every size, in the order the picker lists them.
const QList<PdfPageSize> &allCases();
/// Stable raw value (also the id): "fitImage", "a4", "letter".
QString toString(PdfPageSize size);
std::optional<PdfPageSize> fromString(const QString &rawValue);
/// "Fit image", "A4", "Letter".
QString title(PdfPageSize size);
/// "Each page matches its image exactly.", "Fit each image on an A4 page.", "Fit each image on a US Letter page."
QString caption(PdfPageSize size);
/// The paper in portrait, in points: A4 595.2 by 841.8, Letter 612 by 792; nothing for `fitImage`.
std::optional<QSizeF> paperPortrait(PdfPageSize size);

/// The page for an image of `imagePixels` (upright), in points with its origin at (0, 0): `fitImage` one
/// point per pixel; a paper size in portrait, turned to landscape when the image is wider than high.
QRectF pageRect(PdfPageSize size, const QSizeF &imagePixels);
/// Where the image is drawn on `page`: `fitImage` the whole page; a paper size the page inset by the margin
/// (the box) with the image scaled up or down to fit it and centred, or the box itself when a side of the
/// image is below 1.
QRectF imageRect(PdfPageSize size, const QSizeF &imagePixels, const QRectF &page);

} // namespace PdfPageSizes

/// The file type of page images rendered from a PDF.
enum class PageImageFormat { png, jpeg };

namespace PageImageFormats {

const QList<PageImageFormat> &allCases();
/// "png", "jpeg".
QString toString(PageImageFormat format);
std::optional<PageImageFormat> fromString(const QString &rawValue);
/// "PNG", "JPEG".
QString title(PageImageFormat format);
/// PNG keeps transparency; JPEG has none.
bool hasAlpha(PageImageFormat format);
/// "png", "jpg".
QString fileExtension(PageImageFormat format);

} // namespace PageImageFormats

/// The resolution of page images; the value is the dots per inch (also the id).
enum class PageImageResolution { screen = 72, medium = 150, print = 300 };

namespace PageImageResolutions {

const QList<PageImageResolution> &allCases();
int dpi(PageImageResolution resolution);
/// Pixels per point: dpi / 72.
double scale(PageImageResolution resolution);
/// "Screen (72 dpi)", "Good (150 dpi)", "Print (300 dpi)".
QString title(PageImageResolution resolution);
std::optional<PageImageResolution> fromDpi(int dpi);

} // namespace PageImageResolutions

/// The images-PDF tool's settings. Images to PDF reads `pageSize`; PDF to images the other two.
struct ImagesPdfOptions {
    PdfPageSize pageSize = PdfPageSize::fitImage;
    PageImageFormat imageFormat = PageImageFormat::png;
    PageImageResolution resolution = PageImageResolution::medium;

    bool operator==(const ImagesPdfOptions &) const = default;
};
