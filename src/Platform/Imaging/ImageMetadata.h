#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

/// A picture's metadata, held by value apart from its pixels: the EXIF (with its GPS block), IPTC and XMP
/// that exiv2 reads from JPEG, PNG, WebP, TIFF and HEIC files. Used to carry a source's metadata into a
/// re-encoded file, to take the location out, or to leave everything out. A plain value: copyable, any
/// thread, one instance per thread at a time.
class ImageMetadata {
public:
    ImageMetadata();
    ~ImageMetadata();
    ImageMetadata(const ImageMetadata &other);
    ImageMetadata &operator=(const ImageMetadata &other);
    ImageMetadata(ImageMetadata &&other) noexcept;
    ImageMetadata &operator=(ImageMetadata &&other) noexcept;

    /// The metadata of the file at `path`; an empty set when it has none or exiv2 cannot read it (never
    /// throws: a picture without readable metadata simply has none). Only a regular file is read, without
    /// blocking, and exiv2 parses the bytes in memory.
    static ImageMetadata read(const QString &path);
    /// The metadata of a picture file already read into memory; empty as above.
    static ImageMetadata fromBytes(const QByteArray &encoded);

    bool isEmpty() const;

    /// The EXIF orientation tag when it is present and within 1 to 8.
    std::optional<int> orientation() const;
    /// Sets the EXIF orientation tag (and XMP tiff:Orientation when the XMP has one) to `value` (1 to 8).
    void setOrientation(int value);

    /// Whether any location is present: EXIF GPS tags or XMP exif:GPS… properties.
    bool hasLocation() const;
    /// Takes every location out: the whole EXIF GPS block (all GPSInfo tags and its pointer) and every XMP
    /// property of the EXIF namespace whose name begins with "GPS".
    void removeLocation();

    /// Reads one value as text by its exiv2 key ("Exif.Image.Model", "Xmp.exif.GPSLatitude"); nothing
    /// when absent. For tests and diagnostics.
    std::optional<QString> value(const QString &key) const;

    /// Replaces all metadata of the file at `path` (JPEG, PNG, WebP, TIFF) with this set; an empty set
    /// leaves the file with none. Only for files the caller itself wrote, never a user's source.
    /// Throws ImagingError when the file cannot be opened or written (HEIC files cannot be rewritten:
    /// give the metadata to `ImageWriter` while encoding instead).
    void writeInto(const QString &path) const;
    /// The same for an encoded JPEG, PNG, WebP or TIFF in memory (for a TIFF, the tags that describe its
    /// pixels stay as they are, whatever this set holds); returns the new bytes. Throws ImagingError.
    QByteArray writeInto(const QByteArray &encoded) const;

    /// The EXIF as a TIFF-structured block (what HEIF stores in its Exif item); empty when there is none.
    QByteArray exifBlock() const;
    /// The XMP packet as text; empty when there is none.
    QByteArray xmpPacket() const;

    /// Removes everything (EXIF, IPTC, XMP, comment) from the file at `path`, which the caller wrote itself.
    /// Throws ImagingError.
    static void stripAll(const QString &path);
    /// Removes only the location (see `removeLocation`) from the file at `path`, which the caller wrote
    /// itself. Throws ImagingError.
    static void stripLocation(const QString &path);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
