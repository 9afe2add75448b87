/*
 * Puts a logo and a text layer on the pages of a PDF in two passes. The first measures each page
 * and draws the watermark once for each distinct size, on pages of a separate overlay document.
 * The second stamps the matching overlay page on each source page, and writeStamped then saves the
 * result. The overlay has to be finished between the passes, since stamping reads from the
 * finished document.
 */
#include "Tools/PDF/Watermark/PdfWatermarker.h"

#include "Engine/ToolError.h"
#include "Platform/Pdf/PdfOverlayPages.h"
#include "Platform/Pdf/PdfStamper.h"
#include "Tools/PDF/Shared/PdfJobFrame.h"
#include "Tools/Shared/WatermarkGraphics.h"

#include <QImage>
#include <QMap>
#include <QPainter>

namespace PdfWatermarker {

namespace {

constexpr PdfApostrophe kApostrophe = PdfApostrophe::straight;

QString writeFailure()
{
    return QStringLiteral("Pellovane couldn't write the watermarked PDF.");
}

void drawLayer(QPainter &painter, const QImage &image, const QRectF &rect, double opacity)
{
    // Saving and restoring keeps the opacity and the render hint of one layer from carrying over
    // to the next.
    painter.save();
    painter.setOpacity(opacity);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect, image);
    painter.restore();
}

// Draws both layers on an overlay page of `page` points (as shown): the logo first, the text over it.
void drawWatermark(QPainter &painter, const WatermarkSpec &spec, const std::optional<QImage> &logo,
                   const QSizeF &page)
{
    if (logo && spec.logoEnabled) {
        // The size limits are applied at drawing time, so a stored placement outside them is still
        // drawn within them.
        const WatermarkPlacement placement =
            spec.logoPlacement.clamped(WatermarkSpec::logoMinSize, WatermarkSpec::logoMaxSize);
        const QSizeF size = WatermarkGraphics::logoSize(placement, logo->size(), page.width());
        drawLayer(painter, *logo, WatermarkGraphics::layerRectTopDown(placement, size, page), placement.opacity);
    }
    if (spec.drawsText()) {
        const WatermarkPlacement placement =
            spec.textPlacement.clamped(WatermarkSpec::textMinSize, WatermarkSpec::textMaxSize);
        // Text size follows the page height and its width limit the page width: on a page of 600
        // by 800 points, a size fraction of 0.1 passes 80 and 540.
        const std::optional<QImage> text =
            WatermarkGraphics::textImage(spec.trimmedText(), page.height() * placement.sizeFraction, spec.textColor,
                                         spec.textBold, spec.textItalic, spec.textDesign, page.width() * 0.9);
        if (text)
            drawLayer(painter, *text, WatermarkGraphics::layerRectTopDown(placement, QSizeF(text->size()), page),
                      placement.opacity);
    }
}

// Page sizes are kept as whole hundredths of a point, so pages of one size share one overlay page.
QPair<qint64, qint64> sizeKey(const QSizeF &size)
{
    // A width of 595.276 and one of 595.28 both give 59528 and so count as the same size. Whole
    // numbers also make a dependable map key, which raw doubles with tiny differences would not.
    return {qRound64(size.width() * 100), qRound64(size.height() * 100)};
}

} // namespace

void watermark(const QUrl &source, const QUrl &destination, const WatermarkSpec &spec,
               const std::optional<QString> &password, const ProgressCallback &progress, const CancelToken &cancel)
{
    // Checked before the source is opened or the destination cleared, so a watermark with nothing
    // to draw changes no file.
    if (!spec.hasAnything())
        throw ToolError(WatermarkSpec::nothingToDrawMessage());
    PdfStamper stamper(PdfJobFrame::openStructure(source, password, kApostrophe));
    const int pages = stamper.pageCount();
    const QString outputPath = destination.toLocalFile();
    PdfJobFrame::removeExisting(outputPath);

    // Loaded once for all pages. It stays empty when the logo is off, has no file or gives no
    // image, and drawWatermark then leaves that layer out.
    std::optional<QImage> logo;
    if (spec.logoEnabled && spec.logoURL)
        logo = WatermarkGraphics::loadImage(*spec.logoURL);

    std::optional<PdfOverlayPages> overlay;
    try {
        overlay.emplace();
    } catch (const PdfError &error) {
        throw ToolError(writeFailure(), error);
    }
    // Every page's overlay page; one per distinct size as shown.
    QList<int> overlayOf;
    QMap<QPair<qint64, qint64>, int> bySize;
    for (int index = 0; index < pages; ++index) {
        cancel.throwIfCancelled();
        QSizeF shown;
        try {
            shown = stamper.pageBox(index).uprightSize();
        } catch (const PdfError &error) {
            throw ToolError(PdfJobFrame::unreadablePageMessage(index + 1, kApostrophe), error);
        }
        const auto key = sizeKey(shown);
        if (!bySize.contains(key)) {
            // The page count is read before newPage adds a page, so it is the index the new page
            // will get. Swapping these two lines would make each entry point one page too far.
            bySize.insert(key, overlay->pageCount());
            drawWatermark(overlay->newPage(shown), spec, logo, shown);
        }
        // Pages of sizes A, B, A give 0, 1, 0: three source pages share two overlay pages.
        overlayOf.append(bySize.value(key));
    }

    std::optional<PdfStructure> layers;
    try {
        // All drawing must be done by now; from here on the overlay is only read as a source of
        // stamps.
        layers.emplace(overlay->finish());
    } catch (const PdfError &error) {
        throw ToolError(writeFailure(), error);
    }
    for (int index = 0; index < pages; ++index) {
        cancel.throwIfCancelled();
        try {
            stamper.stamp(index, *layers, overlayOf[index]);
        } catch (const PdfError &error) {
            throw ToolError(PdfJobFrame::unreadablePageMessage(index + 1, kApostrophe), error);
        }
        // The last 0.05 is left for writing the file: with four pages this reports 0.2375 after
        // the first and 0.95 after the last, and writeStamped then reports 1.0.
        progress(double(index + 1) / double(pages) * 0.95);
    }
    PdfJobFrame::writeStamped(stamper, outputPath, writeFailure(), cancel, progress);
}

} // namespace PdfWatermarker
