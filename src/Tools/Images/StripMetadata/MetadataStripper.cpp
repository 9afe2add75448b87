/*
 * Re-encodes a picture with some or all of its metadata left out. The scope picks both halves of
 * what is written: the location branch pairs the stored pixels with filtered metadata, the other
 * pairs upright pixels with an empty ImageMetadata. Both then meet in a single write in the
 * source's type.
 */
#include "Tools/Images/StripMetadata/MetadataStripper.h"

#include "Engine/ToolError.h"
#include "Platform/Imaging/ImageFile.h"
#include "Platform/Imaging/ImageMetadata.h"
#include "Tools/Images/ImageEncoder.h"

#include <QColorSpace>
#include <QImage>

namespace MetadataStripper {

namespace {

constexpr double cleanedQuality = 0.95;

QString readFailure()
{
    return QStringLiteral("Pellovane couldn't read this image.");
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
    const ImageEncoder::PictureSentences sentences{QStringLiteral("Pellovane couldn't write the cleaned image."),
                                                   QStringLiteral("Pellovane couldn't finish the cleaned image.")};
    // Asked before any pixels are decoded, so a type without a writer fails early and with its own
    // detail.
    if (!ImageEncoder::canWritePicture(type))
        throw ToolError(sentences.cantWrite, ImageEncoder::noWriterFor(type));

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
        // The orientation tag is lost along with everything else, so the turn it describes has to
        // be in the pixels. Stored pixels could come out sideways here.
        picture = ImageEncoder::uprightImage(source);
        if (picture.isNull())
            throw ToolError(readFailure());
    }

    ImageEncoder::writePicture(picture, output, type, cleanedQuality, metadata, sentences, programs, cancel);
}

} // namespace MetadataStripper
