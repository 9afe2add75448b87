/*
 * Describes the choices of page size, image format and resolution: their stored names, their
 * labels, and the geometry that places an image on a page. pageRect yields the page and imageRect
 * places the image in it, so both need the same size choice and image. An empty answer from
 * paperPortrait is how both recognise a page that takes its image's size. The lookups from a
 * stored value walk the matching allCases list, so a case missing there cannot be read back.
 */
#include "Tools/PDF/ImagesPdf/ImagesPdfOptions.h"

#include <algorithm>

namespace PdfPageSizes {

const QList<PdfPageSize> &allCases()
{
    static const QList<PdfPageSize> cases{PdfPageSize::fitImage, PdfPageSize::a4, PdfPageSize::letter};
    return cases;
}

QString toString(PdfPageSize size)
{
    switch (size) {
    case PdfPageSize::fitImage:
        return QStringLiteral("fitImage");
    case PdfPageSize::a4:
        return QStringLiteral("a4");
    case PdfPageSize::letter:
        return QStringLiteral("letter");
    }
    // A value outside the enum is stored as the first choice, while title and caption give it an
    // empty text.
    return QStringLiteral("fitImage");
}

std::optional<PdfPageSize> fromString(const QString &rawValue)
{
    for (const PdfPageSize size : allCases()) {
        if (toString(size) == rawValue)
            return size;
    }
    return std::nullopt;
}

QString title(PdfPageSize size)
{
    switch (size) {
    case PdfPageSize::fitImage:
        return QStringLiteral("Fit image");
    case PdfPageSize::a4:
        return QStringLiteral("A4");
    case PdfPageSize::letter:
        return QStringLiteral("Letter");
    }
    return QString();
}

QString caption(PdfPageSize size)
{
    switch (size) {
    case PdfPageSize::fitImage:
        return QStringLiteral("Each page matches its image exactly.");
    case PdfPageSize::a4:
        return QStringLiteral("Fit each image on an A4 page.");
    case PdfPageSize::letter:
        return QStringLiteral("Fit each image on a US Letter page.");
    }
    return QString();
}

std::optional<QSizeF> paperPortrait(PdfPageSize size)
{
    switch (size) {
    case PdfPageSize::fitImage:
        return std::nullopt;
    case PdfPageSize::a4:
        // Points, 72 to the inch, as is Letter below: 612 × 792 is 8.5 × 11 inches.
        return QSizeF(595.2, 841.8);
    case PdfPageSize::letter:
        return QSizeF(612, 792);
    }
    return std::nullopt;
}

QRectF pageRect(PdfPageSize size, const QSizeF &imagePixels)
{
    const std::optional<QSizeF> paper = paperPortrait(size);
    // Without paper, one pixel becomes one page unit: an image of 1600 × 900 gets a page of 1600 ×
    // 900.
    if (!paper)
        return QRectF(QPointF(0, 0), imagePixels);
    // Only an image wider than tall turns the paper, so 1600 × 900 on A4 gives 841.8 × 595.2 and a
    // square image stays upright.
    return QRectF(QPointF(0, 0), imagePixels.width() > imagePixels.height() ? paper->transposed() : *paper);
}

QRectF imageRect(PdfPageSize size, const QSizeF &imagePixels, const QRectF &page)
{
    if (!paperPortrait(size))
        return page;
    const QRectF box = page.adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const double w = imagePixels.width();
    const double h = imagePixels.height();
    // Keeps the divisions below away from zero; such an image is given the whole area inside the
    // margins.
    if (w < 1 || h < 1)
        return box;
    // The smaller ratio makes both sides fit and keeps the proportions: 800 × 600 in a box of 400
    // × 600 takes 0.5 and is drawn 400 × 300. Small images are enlarged by the same rule.
    const double scale = std::min(box.width() / w, box.height() / h);
    QRectF drawn(0, 0, w * scale, h * scale);
    drawn.moveCenter(box.center());
    return drawn;
}

} // namespace PdfPageSizes

namespace PageImageFormats {

const QList<PageImageFormat> &allCases()
{
    static const QList<PageImageFormat> cases{PageImageFormat::png, PageImageFormat::jpeg};
    return cases;
}

QString toString(PageImageFormat format)
{
    return format == PageImageFormat::png ? QStringLiteral("png") : QStringLiteral("jpeg");
}

std::optional<PageImageFormat> fromString(const QString &rawValue)
{
    for (const PageImageFormat format : allCases()) {
        if (toString(format) == rawValue)
            return format;
    }
    return std::nullopt;
}

QString title(PageImageFormat format)
{
    return format == PageImageFormat::png ? QStringLiteral("PNG") : QStringLiteral("JPEG");
}

bool hasAlpha(PageImageFormat format)
{
    // JPEG cannot store transparency.
    return format == PageImageFormat::png;
}

QString fileExtension(PageImageFormat format)
{
    // Differs from the stored name for JPEG, "jpg" against "jpeg", so an extension cannot be
    // passed to fromString.
    return format == PageImageFormat::png ? QStringLiteral("png") : QStringLiteral("jpg");
}

} // namespace PageImageFormats

namespace PageImageResolutions {

const QList<PageImageResolution> &allCases()
{
    static const QList<PageImageResolution> cases{PageImageResolution::screen, PageImageResolution::medium,
                                                  PageImageResolution::print};
    return cases;
}

int dpi(PageImageResolution resolution)
{
    // The enumerators' numeric values are the resolutions themselves; changing one changes scale
    // and fromDpi too, and the number written in title must follow.
    return int(resolution);
}

double scale(PageImageResolution resolution)
{
    // Pixels per point: 150 dpi gives about 2.08.
    return dpi(resolution) / 72.0;
}

QString title(PageImageResolution resolution)
{
    switch (resolution) {
    case PageImageResolution::screen:
        return QStringLiteral("Screen (72 dpi)");
    case PageImageResolution::medium:
        return QStringLiteral("Good (150 dpi)");
    case PageImageResolution::print:
        return QStringLiteral("Print (300 dpi)");
    }
    return QString();
}

std::optional<PageImageResolution> fromDpi(int value)
{
    // Only an exact value matches; there is no rounding to the nearest resolution.
    for (const PageImageResolution resolution : allCases()) {
        if (dpi(resolution) == value)
            return resolution;
    }
    return std::nullopt;
}

} // namespace PageImageResolutions
