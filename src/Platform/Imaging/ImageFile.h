#pragma once

#include "Platform/Imaging/ImageType.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

/// Reading picture files: JPEG, PNG, WebP, GIF, TIFF and BMP through Qt's readers with automatic orientation
/// off, HEIC through libheif, the orientation tag through exiv2. Only the first image of a file is used.
/// Every function is reentrant and may run on any thread; none throws. A missing, corrupt or truncated file
/// gives nothing (or a null QImage), never a crash. Each call reads the file once, and only a regular file:
/// it is opened without blocking, so a FIFO or a device put where a picture was gives nothing at once.
namespace ImageFile {

/// The EXIF orientation values: 1 is upright; 2 to 8 say how the stored pixels must be turned or mirrored
/// to show the picture upright (5 to 8 swap width and height).
constexpr int kUpright = 1;

struct Info {
    ImageType type = ImageType::unknown;
    /// Pixel size as coded in the file, before the orientation is applied.
    QSize storedSize;
    /// The orientation tag, 1 to 8; 1 when the file has none or one outside 1 to 8.
    int orientation = kUpright;
    /// The size the picture has when shown upright: `storedSize` with its sides swapped for 5 to 8.
    QSize uprightSize() const;
};

/// The container type by the file's first bytes; `unknown` when it is none of ours or cannot be opened.
ImageType detectType(const QString &path);

/// Type, stored size and orientation, read from the file's header and metadata without decoding the pixels.
/// Nothing when the file is not a picture the layer can read.
std::optional<Info> probe(const QString &path);

/// The orientation tag of the file (EXIF Orientation; for HEIC the same tag in its EXIF block), or nothing
/// when it is missing or outside 1 to 8.
std::optional<int> orientation(const QString &path);

/// Decodes the first image exactly as stored: the orientation is not applied. Null on any failure
/// (missing file, unknown type, corrupt or truncated data). A HEIC with an orientation tag is decoded with
/// its rotation and mirror boxes ignored (they say the same as the tag), so the tag alone turns it, as for
/// every other type; a HEIC without a tag is decoded as libheif shows it, turned by its boxes.
QImage readStored(const QString &path);

/// `readStored` turned upright with `applyOrientation` and the file's tag. Null on any failure.
QImage readUpright(const QString &path);

/// Returns `stored` turned upright for `orientation` (the EXIF table: 2 mirrored left to right, 3 turned
/// 180°, 4 mirrored top to bottom, 5 transposed, 6 turned 90° clockwise, 7 transversed, 8 turned 90°
/// counter-clockwise). Values 1, 0, 9 and any other give `stored` unchanged. Grayscale, indexed and other
/// non-RGB pixel formats are converted to 32-bit RGB (ARGB when there is alpha) first, so every picture can
/// be turned. The result carries the source's colour space.
QImage applyOrientation(const QImage &stored, int orientation);

} // namespace ImageFile
