#include "Platform/Imaging/ImageFile.h"

#include "Platform/Imaging/HeifDecoder.h"
#include "Platform/Imaging/ImageMetadata.h"
#include "Platform/Imaging/Internal/FileBytes.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QTransform>

#include <cstring>

namespace ImageFile {
namespace {

constexpr qint64 kSniffBytes = 32;

ImageType typeFromHeader(const QByteArray &head)
{
    auto startsWith = [&](const char *magic, qsizetype length) {
        return head.size() >= length && std::memcmp(head.constData(), magic, size_t(length)) == 0;
    };
    if (startsWith("\xFF\xD8\xFF", 3))
        return ImageType::jpeg;
    if (startsWith("\x89PNG\r\n\x1A\n", 8))
        return ImageType::png;
    if (head.size() >= 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WEBP")
        return ImageType::webp;
    if (startsWith("GIF87a", 6) || startsWith("GIF89a", 6))
        return ImageType::gif;
    if (startsWith("II*\0", 4) || startsWith("MM\0*", 4))
        return ImageType::tiff;
    if (startsWith("BM", 2))
        return ImageType::bmp;
    if (head.size() >= 12 && head.mid(4, 4) == "ftyp") {
        static const QList<QByteArray> brands{"heic", "heix", "heim", "heis", "hevc", "hevx", "mif1", "msf1"};
        if (brands.contains(head.mid(8, 4)))
            return ImageType::heic;
    }
    return ImageType::unknown;
}

QByteArray qtFormat(ImageType type)
{
    switch (type) {
    case ImageType::jpeg: return "jpeg";
    case ImageType::png: return "png";
    case ImageType::webp: return "webp";
    case ImageType::gif: return "gif";
    case ImageType::tiff: return "tiff";
    case ImageType::bmp: return "bmp";
    case ImageType::heic:
    case ImageType::unknown: break;
    }
    return {};
}

quint32 bigEndian(const uchar *p, int bytes)
{
    quint32 value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | p[i];
    return value;
}

// Walks the JPEG's segments from the start-of-image marker to its end-of-image marker, skipping the
// entropy-coded data after each start-of-scan (where 0xFF is always followed by 0x00 or a restart marker).
// Anything appended after the end marker is ignored.
bool jpegReachesItsEnd(const QByteArray &bytes)
{
    const auto *b = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype pos = 2;
    while (pos + 1 < size) {
        if (b[pos] != 0xFF)
            return false;
        const uchar marker = b[pos + 1];
        if (marker == 0xFF) { // fill byte
            ++pos;
            continue;
        }
        if (marker == 0xD9)
            return true;
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            pos += 2;
            continue;
        }
        if (pos + 3 >= size)
            return false;
        pos += 2 + bigEndian(b + pos + 2, 2);
        if (marker != 0xDA)
            continue;
        while (pos + 1 < size) {
            const uchar next = b[pos + 1];
            if (b[pos] == 0xFF && next != 0x00 && next != 0xFF && !(next >= 0xD0 && next <= 0xD7))
                break;
            ++pos;
        }
    }
    return false;
}

// Walks the PNG's chunks up to IEND.
bool pngReachesItsEnd(const QByteArray &bytes)
{
    const auto *b = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype pos = 8;
    while (pos + 8 <= size) {
        const qsizetype length = bigEndian(b + pos, 4);
        const bool end = std::memcmp(b + pos + 4, "IEND", 4) == 0;
        pos += 12 + length;
        if (pos > size)
            return false;
        if (end)
            return true;
    }
    return false;
}

// Qt's decoders fill a cut-off picture with grey and report success; a cut-off file must fail instead.
bool looksComplete(ImageType type, const QByteArray &bytes)
{
    switch (type) {
    case ImageType::jpeg:
        return jpegReachesItsEnd(bytes);
    case ImageType::png:
        return pngReachesItsEnd(bytes);
    case ImageType::webp: {
        if (bytes.size() < 12)
            return false;
        const auto *p = reinterpret_cast<const uchar *>(bytes.constData()) + 4;
        const quint64 riffSize = quint64(p[0]) | quint64(p[1]) << 8 | quint64(p[2]) << 16 | quint64(p[3]) << 24;
        return quint64(bytes.size()) >= riffSize + 8;
    }
    default:
        return true;
    }
}

/// A Qt reader over `bytes`, told the type instead of guessing it, with automatic orientation off.
class BufferReader {
public:
    BufferReader(ImageType type, const QByteArray &bytes)
    {
        m_buffer.setData(bytes);
        m_buffer.open(QIODevice::ReadOnly);
        m_reader.setDevice(&m_buffer);
        m_reader.setFormat(qtFormat(type));
        m_reader.setAutoTransform(false);
        m_reader.setDecideFormatFromContent(false);
    }
    BufferReader(const BufferReader &) = delete;
    BufferReader &operator=(const BufferReader &) = delete;

    QImageReader &reader() { return m_reader; }

private:
    QBuffer m_buffer;
    QImageReader m_reader;
};

QImage decodeWithQt(ImageType type, const QByteArray &bytes)
{
    if (!looksComplete(type, bytes))
        return {};
    BufferReader buffer(type, bytes);
    if (!buffer.reader().canRead())
        return {};
    return buffer.reader().read();
}

int validOrientation(const std::optional<int> &tag)
{
    return tag.value_or(kUpright);
}

std::optional<int> orientationOf(const QByteArray &bytes)
{
    return ImageMetadata::fromBytes(bytes).orientation();
}

QImage readStoredFrom(const QByteArray &bytes)
{
    const ImageType type = typeFromHeader(bytes);
    switch (type) {
    case ImageType::unknown:
        return {};
    case ImageType::heic: {
        const bool tagged = orientationOf(bytes).has_value();
        return HeifDecoder::decode(bytes, tagged ? HeifDecoder::Transforms::ignore : HeifDecoder::Transforms::apply);
    }
    default:
        return decodeWithQt(type, bytes);
    }
}

} // namespace

QSize Info::uprightSize() const
{
    return orientation >= 5 && orientation <= 8 ? storedSize.transposed() : storedSize;
}

ImageType detectType(const QString &path)
{
    const std::optional<QByteArray> head = FileBytes::read(path, kSniffBytes);
    return head ? typeFromHeader(*head) : ImageType::unknown;
}

std::optional<int> orientation(const QString &path)
{
    return ImageMetadata::read(path).orientation();
}

std::optional<Info> probe(const QString &path)
{
    // Read once; every library below parses the same bytes in memory.
    const std::optional<QByteArray> bytes = FileBytes::read(path);
    if (!bytes)
        return std::nullopt;
    Info info;
    info.type = typeFromHeader(*bytes);
    if (info.type == ImageType::unknown)
        return std::nullopt;
    info.orientation = validOrientation(orientationOf(*bytes));
    if (info.type == ImageType::heic) {
        const std::optional<QSize> displayed = HeifDecoder::displayedSize(*bytes);
        if (!displayed)
            return std::nullopt;
        // libheif shows the picture turned by the file's rotation and mirror boxes, which agree with the
        // orientation tag in files that have one; the stored pixels are that picture turned back. Without
        // a tag the boxes alone turn it, and the picture is described as libheif shows it.
        info.storedSize = info.orientation >= 5 ? displayed->transposed() : *displayed;
    } else {
        BufferReader buffer(info.type, *bytes);
        info.storedSize = buffer.reader().size();
    }
    if (!info.storedSize.isValid() || info.storedSize.isEmpty())
        return std::nullopt;
    return info;
}

QImage readStored(const QString &path)
{
    const std::optional<QByteArray> bytes = FileBytes::read(path);
    return bytes ? readStoredFrom(*bytes) : QImage();
}

QImage readUpright(const QString &path)
{
    const std::optional<QByteArray> bytes = FileBytes::read(path);
    if (!bytes)
        return {};
    const QImage stored = readStoredFrom(*bytes);
    if (stored.isNull())
        return {};
    return applyOrientation(stored, validOrientation(orientationOf(*bytes)));
}

QImage applyOrientation(const QImage &stored, int orientation)
{
    if (orientation < 2 || orientation > 8 || stored.isNull())
        return stored;
    // Turning works on any pixel format, but later drawing and encoding expect 32-bit RGB; grayscale,
    // indexed and other layouts are widened here so no picture is handed back unturned.
    QImage image = stored;
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32 &&
        image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return {};
    QImage result;
    switch (orientation) {
    case 2: result = image.mirrored(true, false); break;
    case 3: result = image.mirrored(true, true); break;
    case 4: result = image.mirrored(false, true); break;
    // Quarter turns go through Qt's exact rotation path; the two diagonal mirrors are a turn plus a flip.
    case 5: result = image.transformed(QTransform().rotate(90)).mirrored(true, false); break;
    case 6: result = image.transformed(QTransform().rotate(90)); break;
    case 7: result = image.transformed(QTransform().rotate(90)).mirrored(false, true); break;
    case 8: result = image.transformed(QTransform().rotate(270)); break;
    }
    result.setColorSpace(stored.colorSpace());
    return result;
}

} // namespace ImageFile
