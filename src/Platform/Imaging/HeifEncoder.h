#pragma once

#include <QByteArray>
#include <QImage>

/// Writing HEIC with libheif's HEVC encoder (x265). Reentrant; any thread.
namespace HeifEncoder {

/// Whether libheif has an HEVC encoder on this computer.
bool isAvailable();

/// Encodes `image` at `quality` (0 to 100). `orientation` 2 to 8 adds rotation and mirror boxes so that HEIF
/// readers show the stored pixels turned as that EXIF tag says; `exif` (TIFF-structured) and `xmp` are
/// stored as the image's metadata items when not empty. Throws ImagingError.
QByteArray encode(const QImage &image, int quality, int orientation, const QByteArray &exif, const QByteArray &xmp);

} // namespace HeifEncoder
