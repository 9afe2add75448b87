/*
 * Reads and writes pictures for the image tools, choosing the writer by type. One path takes a
 * picture already in memory and writes it in a given type with the caller's error sentences; the
 * other re-encodes a source file into a chosen format with its own sentences. WebP goes to its own
 * encoder on both paths, and GIF is written only on the first. Imaging and media errors are
 * wrapped in a ToolError that keeps the cause.
 */
#include "Tools/Images/ImageEncoder.h"

#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Core/OutputFile.h"
#include "Platform/Imaging/ImageFile.h"
#include "Platform/Imaging/ImageMetadata.h"
#include "Platform/Imaging/ImageWriter.h"
#include "Platform/Imaging/ImagingError.h"
#include "Platform/Media/GifPicture.h"
#include "Platform/Media/MediaError.h"
#include "Tools/Images/WebPEncoder.h"

namespace ImageEncoder {
namespace {

ToolError readError()
{
    return ToolError(QStringLiteral("Pellovane couldn't read this image."));
}

} // namespace

QString noWriterFor(ImageType type)
{
    return QStringLiteral("no writer for %1 pictures on this computer").arg(toString(type));
}

bool canWritePicture(ImageType type)
{
    // WebP and GIF are named here because `writePicture` sends them to writers of their own; the
    // imaging layer is asked only about the rest.
    return type == ImageType::webp || type == ImageType::gif || ImageWriter::canWrite(type);
}

void writePicture(const QImage &picture, const QUrl &output, ImageType type, double quality,
                  const ImageMetadata &metadata, const PictureSentences &sentences, const HelperPrograms &programs,
                  const CancelToken &cancel)
{
    if (!canWritePicture(type))
        throw ToolError(sentences.cantWrite, noWriterFor(type));
    const QString path = output.toLocalFile();
    // Only imaging and media errors get the caller's sentence; a cancellation or an error of
    // another kind passes through these handlers as thrown.
    try {
        switch (type) {
        case ImageType::webp:
            // cwebp writes the pixels alone; what is kept of the metadata goes into its file afterwards.
            WebPEncoder::encodePicture(picture, output, quality, programs, cancel);
            if (!metadata.isEmpty())
                metadata.writeInto(path);
            return;
        case ImageType::gif:
            // The WebP encoder is given the token, but this writer and the one below are not, so
            // the check has to come before each call.
            cancel.throwIfCancelled();
            GifPicture::write(picture, path);
            return;
        default:
            cancel.throwIfCancelled();
            ImageWriter::write(picture, path, type, quality, metadata);
            return;
        }
    } catch (const ImagingError &error) {
        throw ToolError(sentences.cantFinish, error);
    } catch (const MediaError &error) {
        throw ToolError(sentences.cantFinish, error);
    }
}

QImage uprightImage(const QUrl &url)
{
    if (!url.isLocalFile())
        return {};
    return ImageFile::readUpright(url.toLocalFile());
}

void write(const QUrl &source, const QUrl &destination, ImageFormat format, double quality, bool stripGPS,
           const HelperPrograms &programs, const CancelToken &cancel)
{
    // WebP leaves before the checks below, so its errors and its handling of the source are those
    // of the WebP encoder.
    if (format == ImageFormat::webp) {
        WebPEncoder::encode(source, destination, quality, stripGPS, programs, cancel);
        return;
    }
    const QString title = ImageFormats::title(format);
    const QString sourcePath = source.toLocalFile();
    if (!source.isLocalFile() || !ImageFile::probe(sourcePath))
        throw readError();

    const ImageType type = ImageFormats::imageType(format);
    // Checked before decoding, so a type without a writer fails without the cost of reading the
    // whole picture.
    if (!destination.isLocalFile() || !ImageWriter::canWrite(type))
        throw ToolError(QStringLiteral("Pellovane couldn't create the %1 file.").arg(title));

    // Pixels and metadata must be chosen together. Upright pixels go with empty metadata, and
    // stored pixels with the orientation tag that turns them; mixing the two would show the
    // picture turned twice or not at all.
    QImage image;
    ImageMetadata metadata;
    if (format == ImageFormat::png) {
        // A PNG gets the upright pixels and nothing of the source's metadata.
        image = ImageFile::readUpright(sourcePath);
    } else {
        // JPEG and HEIC keep the pixels as stored together with every tag, orientation included.
        image = ImageFile::readStored(sourcePath);
        metadata = ImageMetadata::read(sourcePath);
        if (stripGPS)
            metadata.removeLocation();
    }
    if (image.isNull())
        throw readError();

    QByteArray bytes;
    try {
        bytes = ImageWriter::encode(image, type, quality, metadata);
    } catch (const ImagingError &error) {
        throw ToolError(QStringLiteral("Pellovane couldn't finish writing the %1 file.").arg(title), error);
    }
    // Last chance to cancel: encoding takes no token, and once the write below begins it runs
    // through and may replace an existing file.
    cancel.throwIfCancelled();
    // The file is made only once its bytes exist, so a picture that cannot be read or encoded leaves none.
    try {
        OutputFile::writeFile(destination.toLocalFile(), bytes, OutputFile::Existing::replace);
    } catch (const Error &failure) {
        // The failed operation's name picks the sentence. "create" means that the file could not
        // be made; any other name counts as a failure to finish it. Both keep the original error
        // as the cause.
        const bool created = failure.operation() != QLatin1String("create");
        throw ToolError(created ? QStringLiteral("Pellovane couldn't finish writing the %1 file.").arg(title)
                                : QStringLiteral("Pellovane couldn't create the %1 file.").arg(title),
                        failure);
    }
}

} // namespace ImageEncoder
