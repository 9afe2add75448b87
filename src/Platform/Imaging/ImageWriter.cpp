#include "Platform/Imaging/ImageWriter.h"

#include "Platform/Core/OutputFile.h"
#include "Platform/Imaging/HeifEncoder.h"
#include "Platform/Imaging/ImageMetadata.h"
#include "Platform/Imaging/ImagingError.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageWriter>

#include <cmath>

namespace ImageWriter {
namespace {

int percent(double quality)
{
    return std::clamp(int(std::lround(quality * 100.0)), 0, 100);
}

// Qt's readers keep a file's text chunks (where a PNG stores EXIF and XMP) with the decoded pixels, and its
// writers put them back. What an output carries is decided by `metadata` alone, so the text goes.
QImage withoutText(const QImage &image)
{
    if (image.textKeys().isEmpty())
        return image;
    const QImage bare(image.constBits(), image.width(), image.height(), image.bytesPerLine(), image.format());
    QImage copy = bare.copy();
    copy.setColorTable(image.colorTable());
    copy.setColorSpace(image.colorSpace());
    copy.setDotsPerMeterX(image.dotsPerMeterX());
    copy.setDotsPerMeterY(image.dotsPerMeterY());
    return copy;
}

QByteArray encodeWithQt(const QImage &image, const QByteArray &format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(withoutText(image)))
        throw ImagingError(QStringLiteral("encode %1").arg(QString::fromLatin1(format)), QString(),
                           writer.errorString());
    return bytes;
}

// Qt's TIFF writer is a plugin (qt6-image-formats-plugins), so it may be missing.
bool hasTiffWriter()
{
    return QImageWriter::supportedImageFormats().contains("tiff");
}

} // namespace

bool canWrite(ImageType type)
{
    switch (type) {
    case ImageType::jpeg:
    case ImageType::png: return true;
    case ImageType::heic: return HeifEncoder::isAvailable();
    case ImageType::tiff: return hasTiffWriter();
    default: return false;
    }
}

QByteArray encode(const QImage &image, ImageType type, double quality, const ImageMetadata &metadata)
{
    if (image.isNull())
        throw ImagingError(QStringLiteral("encode"), QString(), QStringLiteral("no picture"));
    switch (type) {
    case ImageType::jpeg:
    case ImageType::png: {
        const bool jpeg = type == ImageType::jpeg;
        const QByteArray bytes = encodeWithQt(image, jpeg ? "jpeg" : "png", jpeg ? percent(quality) : -1);
        return metadata.isEmpty() ? bytes : metadata.writeInto(bytes);
    }
    case ImageType::tiff: {
        if (!hasTiffWriter())
            throw ImagingError(QStringLiteral("encode tiff"), QString(), QStringLiteral("no TIFF writer"));
        // Qt's writer always tags the orientation as upright; exiv2 then sets exactly `metadata`, leaving the
        // tags that describe the pixels (size, samples, strips, colour profile) as Qt wrote them.
        return metadata.writeInto(encodeWithQt(image, "tiff", -1));
    }
    case ImageType::heic:
        if (!HeifEncoder::isAvailable())
            throw ImagingError(QStringLiteral("encode heic"), QString(), QStringLiteral("no HEVC encoder"));
        return HeifEncoder::encode(image, percent(quality), metadata.orientation().value_or(1),
                                   metadata.exifBlock(), metadata.xmpPacket());
    default:
        throw ImagingError(QStringLiteral("encode %1").arg(toString(type)), QString(),
                           QStringLiteral("this type cannot be written"));
    }
}

QByteArray encode(const QImage &image, ImageType type, double quality)
{
    return encode(image, type, quality, ImageMetadata());
}

void write(const QImage &image, const QString &path, ImageType type, double quality, const ImageMetadata &metadata)
{
    const QByteArray bytes = encode(image, type, quality, metadata);
    try {
        OutputFile::writeFile(path, bytes, OutputFile::Existing::replace);
    } catch (const Error &failure) {
        throw ImagingError(QStringLiteral("write"), path, failure.detail(), failure.errorNumber());
    }
}

void write(const QImage &image, const QString &path, ImageType type, double quality)
{
    write(image, path, type, quality, ImageMetadata());
}

} // namespace ImageWriter
