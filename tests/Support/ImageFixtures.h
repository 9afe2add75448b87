#pragma once

#include <QColor>
#include <QImage>
#include <QMap>
#include <QSize>
#include <QString>

#include <optional>

/// Tiny pictures made at test time: drawn with QImage, written with Qt's writers, tagged with the `exiv2`
/// command. The canonical picture has four solid quadrants of clearly different colours, so a test can tell
/// from its corners whether an output is upright, turned or mirrored even after lossy compression.
namespace ImageFixtures {

enum class Corner { topLeft, topRight, bottomLeft, bottomRight };

/// The colour of the quadrant at `corner` of the canonical upright picture.
QColor quadrantColor(Corner corner);

/// The canonical upright picture: `size` pixels, quadrants coloured by `quadrantColor`.
QImage uprightPicture(QSize size = QSize(160, 120), QImage::Format format = QImage::Format_RGB32);

/// Two discs on grey, 640×480, the left one larger: what a person sees as two subjects.
QImage discsOnGrey();

/// The pixels a camera would store for `upright` when it tags the file with `orientation` (1 to 8): the
/// inverse of the EXIF orientation table, computed pixel by pixel (independent of the code under test).
QImage storedFor(const QImage &upright, int orientation);

/// Which canonical quadrant colour the pixel at `corner` of `image` is closest to (sampled a quarter of the
/// way in from that corner, so compression and scaling do not matter).
Corner quadrantAt(const QImage &image, Corner corner);

/// Whether `image` shows the canonical picture upright: all four corners hold their own quadrant colour.
bool isUprightPicture(const QImage &image);

/// What to write into a fixture's metadata with exiv2. Unset fields write nothing.
struct Tags {
    std::optional<int> orientation = std::nullopt; ///< Exif.Image.Orientation (any value, also 0 or 9)
    bool gps = false;                 ///< an EXIF GPS block (latitude, longitude, their refs)
    bool xmpGps = false;              ///< XMP exif:GPSLatitude / exif:GPSLongitude
    std::optional<QString> cameraModel = std::nullopt; ///< Exif.Image.Model (and Make "Pellovane Test")
};

/// Writes `image` to `path` with Qt's writer for `format` ("jpg", "png", "webp", …); adds a test failure
/// and returns false when it cannot.
bool writeImage(const QImage &image, const QString &path, const char *format, int quality = 92);

/// Writes `tags` into the file at `path` with the exiv2 command; adds a test failure when exiv2 fails.
bool tag(const QString &path, const Tags &tags);

/// The canonical picture of `uprightSize`, stored for `tags.orientation` (as a camera would), written to
/// `path` as a JPEG and tagged. Returns `path` (empty after a failure).
QString makeJpeg(const QString &path, const Tags &tags = {}, QSize uprightSize = QSize(160, 120));
/// The same as a PNG (an eXIf chunk holds the EXIF).
QString makePng(const QString &path, const Tags &tags = {}, QSize uprightSize = QSize(160, 120));

/// `exiv2 -pa` of the file as key → interpreted value ("Exif.Image.Orientation" → "right, top"); XMP keys
/// included. Empty when exiv2 finds nothing.
QMap<QString, QString> exivTags(const QString &path);
/// `exivTags` without the tags that describe a TIFF's pixels rather than the picture (size, samples,
/// compression, strips or tiles, resolution, colour profile): what a TIFF carries as metadata. The same as
/// `exivTags` for every other type.
QMap<QString, QString> exivMetadataTags(const QString &path);
/// The raw numeric value of one tag (`exiv2 -pv`), e.g. orientation "6"; nothing when absent.
std::optional<QString> exivValue(const QString &path, const QString &key);
/// Whether exiv2 finds any GPS data: an Exif.GPSInfo.* tag or an Xmp.exif.GPS* property.
bool hasAnyLocation(const QString &path);

} // namespace ImageFixtures
