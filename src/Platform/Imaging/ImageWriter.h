#pragma once

#include "Platform/Imaging/ImageType.h"

#include <QByteArray>
#include <QImage>
#include <QString>

class ImageMetadata;

/// Writing pictures: JPEG, PNG and TIFF through Qt's writers, HEIC through libheif (HEVC). The pixels are written
/// as given; when `metadata` carries an orientation tag the file says so (for HEIC also through its rotation
/// and mirror boxes, so every HEIF reader shows it the same way), which is how a re-encode "as stored" keeps
/// its orientation. An empty `metadata` gives a file with no EXIF, IPTC or XMP at all.
/// Reentrant; any thread. Failures throw ImagingError.
namespace ImageWriter {

/// Whether `write` and `encode` can produce `type`: JPEG and PNG always, HEIC when libheif has an HEVC
/// encoder, TIFF when Qt's TIFF plugin is installed (uncompressed, one image, alpha kept). WebP, GIF, BMP:
/// false (WebP is made by the WebP encoder of the tools, GIF by the media layer's).
bool canWrite(ImageType type);

/// Encodes `image` in memory. `quality` 0 to 1 (ignored for PNG and TIFF) becomes the encoder's 0 to 100.
QByteArray encode(const QImage &image, ImageType type, double quality, const ImageMetadata &metadata);
/// `encode` without metadata.
QByteArray encode(const QImage &image, ImageType type, double quality);

/// Encodes and writes `path` in one piece (replacing a file there once written whole). Throws ImagingError
/// when encoding or writing fails (with the system's error number when it refused the write); a failed
/// write leaves nothing, and a file that was there stays as it was.
void write(const QImage &image, const QString &path, ImageType type, double quality,
           const ImageMetadata &metadata);
void write(const QImage &image, const QString &path, ImageType type, double quality);

} // namespace ImageWriter
