/*
 * Composes a watermarked picture on a fresh canvas and writes that canvas in the source's type.
 * The upright picture is copied first, then the logo and text layers are blended over it by
 * helpers that share one painter and report whether they drew. One drawn layer is enough to go on;
 * with none, an error is thrown and nothing is written.
 */
#include "Tools/Images/Watermark/ImageWatermarker.h"

#include "Engine/ToolError.h"
#include "Platform/Imaging/ImageFile.h"
#include "Platform/Imaging/ImageMetadata.h"
#include "Tools/Images/ImageEncoder.h"
#include "Tools/Shared/WatermarkGraphics.h"

#include <QColorSpace>
#include <QPainter>

namespace ImageWatermarker {

namespace {

constexpr double watermarkQuality = 0.9;

QString readFailure()
{
    return QStringLiteral("Pellovane couldn't read this image.");
}

// The layer's rectangle on the upright picture, by the shared placement rule.
QRectF frame(const WatermarkPlacement &center, const QSizeF &size, const QSizeF &picture)
{
    return WatermarkGraphics::layerRectTopDown(center, size, picture);
}

void draw(const QImage &image, const QRectF &rect, double opacity, QPainter &painter)
{
    // Saving and restoring keeps one layer's opacity from outliving its own draw call.
    painter.save();
    painter.setOpacity(opacity);
    painter.drawImage(rect, image);
    painter.restore();
}

// Draws the logo layer; false when there is no logo to draw or its file cannot be read.
bool drawLogo(const WatermarkSpec &spec, const QSizeF &picture, QPainter &painter)
{
    if (!spec.logoEnabled || !spec.logoURL)
        return false;
    const std::optional<QImage> logo = WatermarkGraphics::loadImage(*spec.logoURL);
    if (!logo)
        return false;
    // Logo and text have separate size limits, so each layer clamps a copy of its own placement;
    // the spec itself stays as given.
    const WatermarkPlacement placement =
        spec.logoPlacement.clamped(WatermarkSpec::logoMinSize, WatermarkSpec::logoMaxSize);
    // The logo is sized against the picture's width, the text below against its height.
    const QSizeF size = WatermarkGraphics::logoSize(placement, logo->size(), picture.width());
    draw(*logo, frame(placement, size, picture), placement.opacity, painter);
    return true;
}

// Draws the text layer; false when there is no text or it cannot be rendered.
bool drawText(const WatermarkSpec &spec, const QSizeF &picture, QPainter &painter)
{
    if (!spec.drawsText())
        return false;
    const WatermarkPlacement placement =
        spec.textPlacement.clamped(WatermarkSpec::textMinSize, WatermarkSpec::textMaxSize);
    // With a sizeFraction of 0.05 on a 4000 × 3000 picture, the size passed is 150 and the last
    // argument 3600, which is 90% of the width.
    const std::optional<QImage> text =
        WatermarkGraphics::textImage(spec.trimmedText(), placement.sizeFraction * picture.height(), spec.textColor,
                                     spec.textBold, spec.textItalic, spec.textDesign, 0.9 * picture.width());
    if (!text)
        return false;
    draw(*text, frame(placement, QSizeF(text->size()), picture), placement.opacity, painter);
    return true;
}

} // namespace

void watermark(const QUrl &source, const QUrl &output, const WatermarkSpec &spec, const HelperPrograms &programs,
               const CancelToken &cancel)
{
    const QString sourcePath = source.toLocalFile();
    const std::optional<ImageFile::Info> info = ImageFile::probe(sourcePath);
    if (!info)
        throw ToolError(readFailure());
    const QImage picture = ImageEncoder::uprightImage(source);
    if (picture.isNull())
        throw ToolError(readFailure());
    if (!spec.hasAnything())
        throw ToolError(WatermarkSpec::nothingToDrawMessage());

    // Transparency is kept only where the picture has an alpha channel. A canvas in one of these
    // formats is also needed because QPainter can't paint on indexed images, which a decoded
    // picture may be.
    QImage canvas(picture.size(), picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                              : QImage::Format_RGB32);
    if (canvas.isNull())
        throw ToolError(QStringLiteral("Pellovane couldn't process this image."));
    // This only tags the canvas and converts nothing, so the pixel values copied from the picture
    // keep their meaning.
    canvas.setColorSpace(picture.colorSpace());
    // QImage leaves new pixel memory uninitialized.
    canvas.fill(Qt::transparent);

    const QSizeF size(picture.size());
    bool drewLogo = false;
    bool drewText = false;
    {
        // The painter lives in this block alone, so painting has ended before the canvas goes to
        // the writer.
        QPainter painter(&canvas);
        painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
        // Source mode copies the picture with its alpha unchanged. The layers need SourceOver
        // again, since in Source mode the transparent parts of a logo would replace the picture
        // under them.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPointF(0, 0), picture);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        drewLogo = drawLogo(spec, size, painter);
        drewText = drawText(spec, size, painter);
    }
    // Writing the picture without any watermark would look like success; say what went missing instead.
    if (!drewLogo && !drewText) {
        // The logo is named as the cause only when it was the one layer asked for; if text was
        // wanted too, the general sentence below is used.
        if (spec.logoEnabled && spec.logoURL && !spec.drawsText())
            throw ToolError(QStringLiteral("Pellovane couldn't read the watermark logo."));
        throw ToolError(QStringLiteral("Pellovane couldn't render the watermark."));
    }

    const ImageType type = info->type == ImageType::unknown ? ImageType::jpeg : info->type;
    ImageEncoder::writePicture(canvas, output, type, watermarkQuality, ImageMetadata(),
                               {QStringLiteral("Pellovane couldn't write the watermarked image."),
                                QStringLiteral("Pellovane couldn't finish the watermarked image.")},
                               programs, cancel);
}

} // namespace ImageWatermarker
