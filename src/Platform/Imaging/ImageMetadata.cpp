/*
 * Moves a picture's EXIF, IPTC, XMP and comment between exiv2 and a detached set. Reading copies
 * the four parts out of an image parsed in memory, and failures there end as an empty set. Both
 * `writeInto` overloads go through `replaceMetadata`, which swaps a target's whole metadata for
 * this set, and turn exiv2's errors into `ImagingError`. `stripLocation` instead edits the file's
 * own metadata in place, with the same key test that `hasLocation` and `removeLocation` use.
 */
#include "Platform/Imaging/ImageMetadata.h"

#include "Platform/Core/Logging.h"
#include "Platform/Imaging/Internal/ExivSetup.h"
#include "Platform/Imaging/ImagingError.h"
#include "Platform/Imaging/Internal/FileBytes.h"

#include <exiv2/exiv2.hpp>

#include <QFile>

// Plain exiv2 containers that own their data, so the implicit copy of this struct is a deep copy,
// which the copy constructor and copy assignment rely on.
struct ImageMetadata::Private {
    Exiv2::ExifData exif;
    Exiv2::IptcData iptc;
    Exiv2::XmpData xmp;
    std::string comment;
};

namespace {

const char kOrientationKey[] = "Exif.Image.Orientation";
const char kXmpOrientationKey[] = "Xmp.tiff.Orientation";

std::string localPath(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

QString exivText(const Exiv2::AnyError &error)
{
    return QString::fromStdString(error.what());
}

// `rfind` with position 0 can match only at the start, so this is a prefix test.
// "Exif.Image.GPSTag" is the pointer to the GPS block and lies outside the GPSInfo group, hence
// its own comparison.
bool isLocationKey(const std::string &key)
{
    return key.rfind("Exif.GPSInfo.", 0) == 0 || key == "Exif.Image.GPSTag" || key.rfind("Xmp.exif.GPS", 0) == 0;
}

template<typename Data>
void eraseLocation(Data &data)
{
    // `erase` invalidates the iterator and returns the next element, so the loop advances only
    // when nothing was erased; two GPS entries in a row are both caught.
    for (auto it = data.begin(); it != data.end();) {
        if (isLocationKey(it->key()))
            it = data.erase(it);
        else
            ++it;
    }
}

std::optional<int> orientationOf(const Exiv2::ExifData &exif)
{
    // The count is checked before `toLong(0)` because a damaged tag can be present with no value.
    // The range is checked on the `long`, before narrowing: 6 gives 6, while 0 or 9 gives nothing.
    const auto it = exif.findKey(Exiv2::ExifKey(kOrientationKey));
    if (it == exif.end() || it->count() < 1)
        return std::nullopt;
    const long value = it->toLong(0);
    if (value < 1 || value > 8)
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace

ImageMetadata::ImageMetadata() : d(std::make_unique<Private>()) {}
ImageMetadata::~ImageMetadata() = default;
ImageMetadata::ImageMetadata(const ImageMetadata &other) : d(std::make_unique<Private>(*other.d)) {}
ImageMetadata &ImageMetadata::operator=(const ImageMetadata &other)
{
    if (this != &other)
        d = std::make_unique<Private>(*other.d);
    return *this;
}
// The source gets a fresh empty set, not a null pointer: the methods dereference `d` unchecked, so
// each object must hold one.
ImageMetadata::ImageMetadata(ImageMetadata &&other) noexcept : d(std::move(other.d))
{
    other.d = std::make_unique<Private>();
}
// Swapping keeps both pointers non-null and makes self-move harmless; `other` ends up with this
// object's former set.
ImageMetadata &ImageMetadata::operator=(ImageMetadata &&other) noexcept
{
    std::swap(d, other.d);
    return *this;
}

ImageMetadata ImageMetadata::read(const QString &path)
{
    const std::optional<QByteArray> encoded = FileBytes::read(path);
    return encoded ? fromBytes(*encoded) : ImageMetadata();
}

ImageMetadata ImageMetadata::fromBytes(const QByteArray &encoded)
{
    if (encoded.isEmpty())
        return ImageMetadata();
    ExivSetup::ensure();
    ImageMetadata metadata;
    // The image object lives only inside this block, so its containers are copied into `metadata`.
    // An exception returns a new empty set instead, so a partly filled one never gets out.
    try {
        auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte *>(encoded.constData()),
                                               static_cast<long>(encoded.size()));
        if (!image.get())
            return metadata;
        image->readMetadata();
        metadata.d->exif = image->exifData();
        metadata.d->iptc = image->iptcData();
        metadata.d->xmp = image->xmpData();
        metadata.d->comment = image->comment();
    } catch (const std::exception &error) {
        // exiv2 reports damaged data as its own errors and, for some malformed blocks, as standard ones
        // (out_of_range, length_error). Unreadable metadata is no metadata; the picture may still be fine.
        qCDebug(lcImaging) << "no readable metadata:" << error.what();
        return ImageMetadata();
    }
    return metadata;
}

// A comment alone counts as metadata, so a set holding just that is still written by callers that
// test for emptiness.
bool ImageMetadata::isEmpty() const
{
    return d->exif.empty() && d->iptc.empty() && d->xmp.empty() && d->comment.empty();
}

std::optional<int> ImageMetadata::orientation() const
{
    return orientationOf(d->exif);
}

void ImageMetadata::setOrientation(int value)
{
    // `operator[]` adds the tag when it is missing, and the cast picks exiv2's unsigned short
    // type, the type EXIF defines for orientation. The XMP copy is updated only if it exists, so
    // that the two cannot disagree: 6 is stored as the short 6 and as the text "6".
    d->exif[kOrientationKey] = static_cast<uint16_t>(value);
    const auto xmpIt = d->xmp.findKey(Exiv2::XmpKey(kXmpOrientationKey));
    if (xmpIt != d->xmp.end())
        xmpIt->setValue(std::to_string(value));
}

bool ImageMetadata::hasLocation() const
{
    for (const auto &datum : d->exif)
        if (isLocationKey(datum.key()))
            return true;
    for (const auto &datum : d->xmp)
        if (isLocationKey(datum.key()))
            return true;
    return false;
}

void ImageMetadata::removeLocation()
{
    eraseLocation(d->exif);
    eraseLocation(d->xmp);
}

std::optional<QString> ImageMetadata::value(const QString &key) const
{
    // The prefix picks the container, since each exiv2 key class accepts only its own family. A
    // malformed key makes the key constructor throw, which ends as nothing, just like an absent
    // key or another prefix.
    const std::string name = key.toStdString();
    try {
        if (key.startsWith(QLatin1String("Exif."))) {
            const auto it = d->exif.findKey(Exiv2::ExifKey(name));
            if (it != d->exif.end())
                return QString::fromStdString(it->toString());
        } else if (key.startsWith(QLatin1String("Xmp."))) {
            const auto it = d->xmp.findKey(Exiv2::XmpKey(name));
            if (it != d->xmp.end())
                return QString::fromStdString(it->toString());
        } else if (key.startsWith(QLatin1String("Iptc."))) {
            const auto it = d->iptc.findKey(Exiv2::IptcKey(name));
            if (it != d->iptc.end())
                return QString::fromStdString(it->toString());
        }
    } catch (const Exiv2::AnyError &) {
    }
    return std::nullopt;
}

namespace {

// `image` has been read. Its colour profile says how its pixels are to be shown, so it stays: exiv2 counts it
// as metadata and would otherwise drop it with the rest.
void replaceMetadata(Exiv2::Image &image, const Exiv2::ExifData &exif, const Exiv2::IptcData &iptc,
                     const Exiv2::XmpData &xmp, const std::string &comment)
{
    // The profile must be copied before `clearMetadata`, which discards the image's own. The
    // `false` passed on restoring skips exiv2's validity test, so the bytes go back as they were
    // found.
    Exiv2::DataBuf profile;
    if (image.iccProfileDefined())
        profile = Exiv2::DataBuf(image.iccProfile()->pData_, image.iccProfile()->size_);
    image.clearMetadata();
    if (profile.size_ > 0)
        image.setIccProfile(profile, false);
    image.setExifData(exif);
    image.setIptcData(iptc);
    image.setXmpData(xmp);
    if (!comment.empty())
        image.setComment(comment);
    // Until this call the changes exist only in the image object; it is what writes them to the
    // file or memory buffer behind it.
    image.writeMetadata();
}

} // namespace

void ImageMetadata::writeInto(const QString &path) const
{
    ExivSetup::ensure();
    try {
        auto image = Exiv2::ImageFactory::open(localPath(path));
        if (!image.get())
            throw ImagingError(QStringLiteral("write metadata"), path, QStringLiteral("unknown file type"));
        // Reading first loads the colour profile that `replaceMetadata` has to carry over. The
        // `ImagingError` thrown above is not an exiv2 error, so it passes the handler below
        // unchanged.
        image->readMetadata();
        replaceMetadata(*image, d->exif, d->iptc, d->xmp, d->comment);
    } catch (const Exiv2::AnyError &error) {
        throw ImagingError(QStringLiteral("write metadata"), path, exivText(error));
    }
}

QByteArray ImageMetadata::writeInto(const QByteArray &encoded) const
{
    ExivSetup::ensure();
    try {
        auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte *>(encoded.constData()),
                                               static_cast<long>(encoded.size()));
        if (!image.get())
            throw ImagingError(QStringLiteral("write metadata"), QString(), QStringLiteral("unknown data type"));
        image->readMetadata();
        replaceMetadata(*image, d->exif, d->iptc, d->xmp, d->comment);
        // After `writeMetadata` the image's in-memory stream holds the rewritten file. It is
        // reopened and read from the start, and the result is copied into the `QByteArray` because
        // `buffer` frees its bytes on return.
        Exiv2::BasicIo &io = image->io();
        io.open();
        io.seek(0, Exiv2::BasicIo::beg);
        const Exiv2::DataBuf buffer = io.read(static_cast<long>(io.size()));
        io.close();
        return QByteArray(reinterpret_cast<const char *>(buffer.pData_), static_cast<qsizetype>(buffer.size_));
    } catch (const Exiv2::AnyError &error) {
        throw ImagingError(QStringLiteral("write metadata"), QString(), exivText(error));
    }
}

QByteArray ImageMetadata::exifBlock() const
{
    if (d->exif.empty())
        return {};
    ExivSetup::ensure();
    try {
        Exiv2::Blob blob;
        // Big-endian fixes the byte order of the TIFF structure. An encoding failure gives an
        // empty block, which a caller cannot tell from a set without EXIF.
        Exiv2::ExifParser::encode(blob, Exiv2::bigEndian, d->exif);
        return QByteArray(reinterpret_cast<const char *>(blob.data()), static_cast<qsizetype>(blob.size()));
    } catch (const Exiv2::AnyError &) {
        return {};
    }
}

QByteArray ImageMetadata::xmpPacket() const
{
    if (d->xmp.empty())
        return {};
    ExivSetup::ensure();
    std::string packet;
    try {
        // Failure can arrive as a non-zero result or as an exception; both give an empty packet.
        if (Exiv2::XmpParser::encode(packet, d->xmp) != 0)
            return {};
    } catch (const Exiv2::AnyError &) {
        return {};
    }
    return QByteArray::fromStdString(packet);
}

void ImageMetadata::stripAll(const QString &path)
{
    // Writing an empty set replaces everything with nothing, while the colour profile stays, as in
    // any `writeInto`.
    ImageMetadata().writeInto(path);
}

void ImageMetadata::stripLocation(const QString &path)
{
    ExivSetup::ensure();
    try {
        auto image = Exiv2::ImageFactory::open(localPath(path));
        if (!image.get())
            throw ImagingError(QStringLiteral("remove location"), path, QStringLiteral("unknown file type"));
        image->readMetadata();
        // The non-const accessors return references into the image, so erasing here changes what
        // `writeMetadata` stores; other tags, IPTC and the comment are kept.
        eraseLocation(image->exifData());
        eraseLocation(image->xmpData());
        image->writeMetadata();
    } catch (const Exiv2::AnyError &error) {
        throw ImagingError(QStringLiteral("remove location"), path, exivText(error));
    }
}
