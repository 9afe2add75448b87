/*
 * Turns pictures into the data of a PDF image stream, either keeping a JPEG's bytes or encoding
 * decoded pixels. Both factories fill the same private fields, which the friend PdfAssembly can
 * read; the data, filter, stored size and grey flag must agree. Orientation is only recorded, so
 * the stored pixels stay unturned.
 */
#include "Platform/Pdf/PdfPicture.h"

#include "Platform/Pdf/Internal/JpegHeader.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

namespace {

constexpr int kPhotoQuality = 90;

bool readersDecode(const JpegHeader &header)
{
    const bool sequentialOrProgressive = header.frameMarker >= 0xC0 && header.frameMarker <= 0xC2;
    const bool greyOrColour = header.components == 1 || header.components == 3;
    return sequentialOrProgressive && greyOrColour && header.precision == 8 && header.width > 0 && header.height > 0;
}

// The pixels as 8-bit samples, rows packed without padding, as a PDF image stream holds them.
QByteArray packedSamples(const QImage &image)
{
    const qsizetype rowBytes = qsizetype(image.width()) * (image.format() == QImage::Format_Grayscale8 ? 1 : 3);
    QByteArray samples;
    samples.reserve(rowBytes * image.height());
    // Copied row by row because QImage pads its rows to 4 bytes: 5 RGB pixels take 16 bytes in
    // memory but 15 here.
    for (int y = 0; y < image.height(); ++y)
        samples.append(reinterpret_cast<const char *>(image.constScanLine(y)), rowBytes);
    return samples;
}

} // namespace

std::optional<PdfPicture> PdfPicture::fromJpeg(const QByteArray &bytes, int orientation)
{
    const std::optional<JpegHeader> header = readJpegHeader(bytes);
    if (!header || !readersDecode(*header))
        return std::nullopt;
    PdfPicture picture;
    picture.m_data = bytes;
    picture.m_storedSize = QSize(header->width, header->height);
    picture.m_gray = header->components == 1;
    picture.m_filter = Filter::dct;
    picture.m_orientation = orientation >= 1 && orientation <= 8 ? orientation : 1;
    return picture;
}

PdfPicture PdfPicture::fromImage(const QImage &image, PdfPictureCompression compression)
{
    PdfPicture picture;
    if (image.isNull() || image.size().isEmpty())
        return picture;
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is examined and converted.
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
    }
    // Tested after compositing, so colour hidden in fully transparent pixels does not prevent grey
    // storage.
    picture.m_gray = flat.allGray();
    flat = flat.convertToFormat(picture.m_gray ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    picture.m_storedSize = flat.size();
    if (compression == PdfPictureCompression::photo) {
        QBuffer buffer(&picture.m_data);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(kPhotoQuality);
        if (writer.write(flat)) {
            picture.m_filter = Filter::dct;
            return picture;
        }
        // A failed write may leave partial bytes behind, which must not remain under the Flate
        // filter.
        picture.m_data.clear(); // no JPEG writer: keep every pixel instead
    }
    // qCompress puts the uncompressed length in front of a zlib stream; the stream alone is what Flate holds.
    picture.m_data = qCompress(packedSamples(flat), 6).mid(4);
    picture.m_filter = Filter::flate;
    return picture;
}

QSize PdfPicture::uprightSize() const
{
    // Orientations 5 to 8 include a quarter turn: 4000 by 3000 stored with orientation 6 is drawn
    // 3000 by 4000.
    return m_orientation >= 5 ? m_storedSize.transposed() : m_storedSize;
}
