/*
 * Takes the source from file to file in one pass: probe for the type, decode upright, ask the
 * options for a target size, scale to it, and hand the pixels to the shared picture writer. The
 * probe supplies only the type, while the target is worked out from the upright picture, so width
 * and height are already the way the viewer sees them. Reading and scaling failures throw before
 * the writer is called.
 */
#include "Tools/Images/Resize/ImageResizer.h"

#include "Engine/ToolError.h"
#include "Platform/Imaging/ImageFile.h"
#include "Platform/Imaging/ImageMetadata.h"
#include "Tools/Images/ImageEncoder.h"

#include <QColorSpace>
#include <QImage>

#include <cmath>

namespace ImageResizer {

namespace {

QString readFailure()
{
    return QStringLiteral("Pellovane couldn't read this image.");
}

// The whole picture stretched to exactly `target` pixels. Qt's smooth scaling averages every source pixel
// when shrinking, so large reductions do not alias.
QImage drawResized(const QImage &picture, const QSizeF &target)
{
    // Each side is rounded on its own, so a target of 300.5 × 200.4 becomes 301 × 200.
    const QSize pixels(int(std::lround(target.width())), int(std::lround(target.height())));
    QImage resized = picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (resized.isNull() || resized.size() != pixels)
        throw ToolError(QStringLiteral("Pellovane couldn't resize this image."));
    return resized;
}

} // namespace

QSizeF resize(const QUrl &source, const QUrl &output, const ImageResizeOptions &options,
              const HelperPrograms &programs, const CancelToken &cancel)
{
    const std::optional<ImageFile::Info> info = ImageFile::probe(source.toLocalFile());
    if (!info)
        throw ToolError(readFailure());
    const QImage picture = ImageEncoder::uprightImage(source);
    if (picture.isNull())
        throw ToolError(readFailure());

    const QSizeF target = options.targetSize(QSizeF(picture.size()));
    const QImage resized = drawResized(picture, target);

    const ImageType type = info->type == ImageType::unknown ? ImageType::jpeg : info->type;
    ImageEncoder::writePicture(resized, output, type, options.quality, ImageMetadata(),
                               {QStringLiteral("Pellovane couldn't write the resized image."),
                                QStringLiteral("Pellovane couldn't finish the resized image.")},
                               programs, cancel);
    // The unrounded target, which can differ from the written pixel size by up to half a pixel a
    // side.
    return target;
}

} // namespace ImageResizer
