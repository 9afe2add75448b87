#pragma once

#include "Tools/Images/ImageFormat.h"

#include <QImage>
#include <QUrl>

class CancelToken;
class HelperPrograms;

/// The photo loader shared by the image, PDF, vision and receipt tools, and the re-encoder of the convert
/// tool. Stateless and reentrant: any worker thread, several files at once.
namespace ImageEncoder {

/// The first image of the picture file at `url`, turned upright by its orientation tag. A null image when
/// the file is missing, not a picture, corrupt or truncated; each caller reports its own error.
QImage uprightImage(const QUrl &url);

/// The detail of a tool's "couldn't write" failure for a picture type no writer here makes (TIFF, GIF and BMP;
/// HEIC without an HEVC encoder): "no writer for <type> pictures on this computer".
QString noWriterFor(ImageType type);

/// Re-encodes the picture at `source` into `destination` as `format`:
/// - PNG: the upright pixels and no metadata at all (quality and `stripGPS` have no effect);
/// - JPEG and HEIC: the pixels as stored at `quality` (0 to 1, passed on unclamped), with the source's EXIF,
///   IPTC and XMP and its orientation tag; with `stripGPS`, without any location (the EXIF GPS block and
///   the XMP GPS properties);
/// - WebP: through `WebPEncoder::encode` with the `cwebp` of `programs` and `cancel`; its errors pass
///   unchanged.
/// Throws ToolError "Pellovane couldn't read this image.", "Pellovane couldn't create the <title> file." or
/// "Pellovane couldn't finish writing the <title> file." (carrying the imaging layer's error); Cancelled when
/// `cancel` fires before the file is written.
void write(const QUrl &source, const QUrl &destination, ImageFormat format, double quality, bool stripGPS,
           const HelperPrograms &programs, const CancelToken &cancel);

} // namespace ImageEncoder
