#include "Tools/Images/StripMetadata/MetadataStripper.h"

#include "Engine/ToolError.h"
#include "Platform/Imaging/ImageFile.h"
#include "Platform/Imaging/ImageMetadata.h"
#include "Platform/Imaging/ImageWriter.h"
#include "Platform/Imaging/ImagingError.h"
#include "Tools/Images/ImageEncoder.h"
#include "Tools/Images/WebPEncoder.h"

#include <QColorSpace>
#include <QImage>

namespace MetadataStripper {

namespace {

constexpr double cleanedQuality = 0.95;

QString readFailure()
{
    return QStringLiteral("Pellovane couldn't read this image.");
}

// cwebp writes the pixels alone; what is kept of the source's metadata is added to that file afterwards.
void writeWebP(const QImage &picture, const QUrl &output, const ImageMetadata &metadata,
               const HelperPrograms &programs, const CancelToken &cancel)
{
    WebPEncoder::encodePicture(picture, output, cleanedQuality, programs, cancel);
    if (metadata.isEmpty())
        return;
    try {
        metadata.writeInto(output.toLocalFile());
    } catch (const ImagingError &error) {
        throw ToolError(QStringLiteral("Pellovane couldn't finish the cleaned image."), error);
    }
}

} // namespace

void strip(const QUrl &source, const QUrl &output, MetadataScope scope, const HelperPrograms &programs,
           const CancelToken &cancel)
{
    const QString sourcePath = source.toLocalFile();
    const std::optional<ImageFile::Info> info = ImageFile::probe(sourcePath);
    if (!info)
        throw ToolError(readFailure());
    const ImageType type = info->type == ImageType::unknown ? ImageType::jpeg : info->type;
    if (type != ImageType::webp && !ImageWriter::canWrite(type))
        throw ToolError(QStringLiteral("Pellovane couldn't write the cleaned image."), ImageEncoder::noWriterFor(type));

    QImage picture;
    ImageMetadata metadata;
    if (scope == MetadataScope::location) {
        // The pixels stay as stored: the orientation tag travels with the rest of the metadata.
        picture = ImageFile::readStored(sourcePath);
        if (picture.isNull())
            throw ToolError(readFailure());
        metadata = ImageMetadata::read(sourcePath);
        metadata.removeLocation();
    } else {
        picture = ImageEncoder::uprightImage(source);
        if (picture.isNull())
            throw ToolError(readFailure());
    }

    if (type == ImageType::webp) {
        writeWebP(picture, output, metadata, programs, cancel);
        return;
    }
    try {
        ImageWriter::write(picture, output.toLocalFile(), type, cleanedQuality, metadata);
    } catch (const ImagingError &error) {
        throw ToolError(QStringLiteral("Pellovane couldn't finish the cleaned image."), error);
    }
}

} // namespace MetadataStripper
