/*
 * Holds the facts about each output format: its id, extension, titles, type names and the encoder
 * it needs. Most functions are plain lookups on the enum, and several build on one another, so the
 * id text also serves as the file extension for all formats but JPEG. The list of writable formats
 * combines these facts with what the computer offers at the time of the call.
 */
#include "Tools/Images/ImageFormat.h"

#include "Tools/Shared/StringValues.h"

#include "Platform/Imaging/ImageWriter.h"
#include "Tools/Images/WebPEncoder.h"

namespace ImageFormats {

QList<ImageFormat> all()
{
    // `fromString` and `writable` both work from this list, so a format left out here can be
    // neither parsed nor offered, even if the switches below know it.
    return {ImageFormat::jpeg, ImageFormat::png, ImageFormat::heic, ImageFormat::webp};
}

QString toString(ImageFormat format)
{
    switch (format) {
    case ImageFormat::jpeg: return QStringLiteral("jpeg");
    case ImageFormat::png: return QStringLiteral("png");
    case ImageFormat::heic: return QStringLiteral("heic");
    case ImageFormat::webp: return QStringLiteral("webp");
    }
    // Reached only by a value outside the enum. With no default case, compilers can warn about a
    // switch that misses a newly added format.
    return {};
}

std::optional<ImageFormat> fromString(const QString &value)
{
    // Compares against `toString`, so the two directions cannot drift apart.
    return fromStringValue<ImageFormat>(all(), value, [](ImageFormat candidate) { return toString(candidate); });
}

QString fileExtension(ImageFormat format)
{
    // JPEG is the one format whose id ("jpeg") differs from its extension ("jpg").
    return format == ImageFormat::jpeg ? QStringLiteral("jpg") : toString(format);
}

QString title(ImageFormat format)
{
    switch (format) {
    case ImageFormat::jpeg: return QStringLiteral("JPEG");
    case ImageFormat::png: return QStringLiteral("PNG");
    case ImageFormat::heic: return QStringLiteral("HEIC");
    case ImageFormat::webp: return QStringLiteral("WebP");
    }
    return {};
}

QString caption(ImageFormat format)
{
    switch (format) {
    case ImageFormat::jpeg: return QStringLiteral("Small and universal — best for photos.");
    case ImageFormat::png: return QStringLiteral("Lossless, with transparency — best for graphics.");
    case ImageFormat::heic: return QStringLiteral("Smallest for photos — needs a recent device.");
    case ImageFormat::webp: return QStringLiteral("Small, modern — great for the web.");
    }
    return {};
}

QString utType(ImageFormat format)
{
    switch (format) {
    case ImageFormat::jpeg: return QStringLiteral("public.jpeg");
    case ImageFormat::png: return QStringLiteral("public.png");
    case ImageFormat::heic: return QStringLiteral("public.heic");
    case ImageFormat::webp: return QStringLiteral("org.webmproject.webp");
    }
    return {};
}

bool isLossy(ImageFormat format)
{
    return format != ImageFormat::png;
}

bool needsHelper(ImageFormat format)
{
    return format == ImageFormat::webp;
}

ImageType imageType(ImageFormat format)
{
    switch (format) {
    case ImageFormat::jpeg: return ImageType::jpeg;
    case ImageFormat::png: return ImageType::png;
    case ImageFormat::heic: return ImageType::heic;
    case ImageFormat::webp: return ImageType::webp;
    }
    return ImageType::unknown;
}

QList<ImageFormat> writable(const HelperPrograms &programs)
{
    QList<ImageFormat> formats;
    for (ImageFormat format : all()) {
        // Only one of the two checks runs for each format: WebP depends on the helper program, the
        // others on the imaging layer's own writers.
        const bool available =
            needsHelper(format) ? WebPEncoder::isAvailable(programs) : ImageWriter::canWrite(imageType(format));
        if (available)
            formats.append(format);
    }
    return formats;
}

QString replaceExtension(const QString &fileName, ImageFormat format)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // The test covers both no dot (-1) and a leading dot (0). ".photo" becomes ".photo.jpg" rather
    // than a bare ".jpg", and "scan.tar.gz" loses only its last part, giving "scan.tar.jpg".
    const QString stem = dot > 0 ? fileName.left(dot) : fileName;
    return stem + QLatin1Char('.') + fileExtension(format);
}

} // namespace ImageFormats
