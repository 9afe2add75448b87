/*
 * Builds one PDF from a list of image files, with a page for each file that yields a picture.
 * compose first claims the output path, then turns each URL into a picture through pictureOf, asks
 * PdfPageSizes for the page and the place on it, and appends them to a document written once after
 * the loop. From the claim onwards an empty file stands at the output, so failures before that
 * write delete it and then throw.
 */
#include "Tools/PDF/ImagesPdf/ImagesToPdfComposer.h"

#include "Engine/JobFiles.h"
#include "Engine/ToolError.h"
#include "Platform/Imaging/ImageFile.h"
#include "Platform/Pdf/PdfAssembly.h"
#include "Platform/Pdf/PdfPicture.h"
#include "Tools/Images/ImageEncoder.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace ImagesToPdfComposer {

namespace {

QString noImagesMessage()
{
    return QStringLiteral("Add at least one image to make a PDF.");
}

QString createFailure()
{
    return QStringLiteral("Pellovane couldn't create the PDF.");
}

bool isLosslessType(ImageType type)
{
    return type == ImageType::png || type == ImageType::gif || type == ImageType::tiff || type == ImageType::bmp;
}

// The picture of `url` as the PDF will store it, or nothing when the file holds no readable picture.
std::optional<PdfPicture> pictureOf(const QUrl &url)
{
    if (!url.isLocalFile())
        return std::nullopt;
    const QString path = url.toLocalFile();
    const std::optional<ImageFile::Info> info = ImageFile::probe(path);
    if (!info)
        return std::nullopt;
    // A JPEG is handed over as its raw bytes plus an orientation value. If the file does not open
    // or fromJpeg gives nothing, control falls through to the decoding path below, where a JPEG
    // counts as a photo.
    if (info->type == ImageType::jpeg) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            if (std::optional<PdfPicture> picture = PdfPicture::fromJpeg(file.readAll(), info->orientation))
                return picture;
        }
    }
    const QImage upright = ImageEncoder::uprightImage(url);
    if (upright.isNull())
        return std::nullopt;
    return PdfPicture::fromImage(upright, isLosslessType(info->type) ? PdfPictureCompression::lossless
                                                                     : PdfPictureCompression::photo);
}

} // namespace

qint64 compose(const QList<QUrl> &images, const QUrl &output, PdfPageSize pageSize, const ProgressCallback &progress)
{
    if (images.isEmpty())
        throw ToolError(noImagesMessage());
    const QString outputPath = output.toLocalFile();
    JobFiles::removeExisting(outputPath);
    {
        // Claim the output before any picture is read, so an output that cannot be made fails first.
        QFile claim(outputPath);
        // Opening for writing creates the empty file, and leaving this block closes it before
        // document.write uses the same path.
        if (!output.isLocalFile() || !claim.open(QIODevice::WriteOnly))
            throw ToolError(createFailure(), claim.errorString());
    }

    PdfAssembly document;
    int written = 0;
    for (const QUrl &url : images) {
        const std::optional<PdfPicture> picture = pictureOf(url);
        // A skipped file does not raise the count, so zero after the loop means that no file gave
        // a picture.
        if (!picture || picture->isEmpty())
            continue;
        const QSizeF pixels(picture->uprightSize());
        // A 4000 by 3000 picture on A4 gets a landscape page of 841.8 by 595.2. The margin leaves
        // a box of 793.8 by 547.2, so height limits the scale to 0.1824 and the picture is drawn
        // at 729.6 by 547.2.
        const QRectF page = PdfPageSizes::pageRect(pageSize, pixels);
        try {
            document.appendPicturePage(page.size(), PdfPageSizes::imageRect(pageSize, pixels, page), *picture);
        } catch (const PdfError &error) {
            QFile::remove(outputPath);
            throw ToolError(createFailure(), error);
        }
        ++written;
        progress(double(written) / double(images.size()));
    }

    if (written == 0) {
        QFile::remove(outputPath);
        throw ToolError(QStringLiteral("Pellovane couldn't read any of these images."));
    }
    try {
        document.write(outputPath);
    } catch (const PdfError &error) {
        throw ToolError(createFailure(), error);
    }
    return QFileInfo(outputPath).size();
}

} // namespace ImagesToPdfComposer
