/*
 * Draws test pictures, stores them the way a camera would for a given orientation, tags them
 * through exiv2, and reads pictures and tags back. The makers chain uprightPicture, storedFor,
 * writeImage and tag, in that order, because exiv2 changes a file that must already exist. For
 * checking, isUprightPicture compares sampled pixels with the same colours the drawing used, so
 * quadrantColor is the shared reference for both sides. The metadata readers parse what the exiv2
 * command prints.
 */
#include "Support/ImageFixtures.h"

#include "Support/ExternalTools.h"

#include <QFile>
#include <QPainter>
#include <QImageWriter>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>

namespace ImageFixtures {

QColor quadrantColor(Corner corner)
{
    switch (corner) {
    case Corner::topLeft: return QColor(220, 30, 30);     // red
    case Corner::topRight: return QColor(30, 200, 40);    // green
    case Corner::bottomLeft: return QColor(30, 60, 220);  // blue
    case Corner::bottomRight: return QColor(240, 220, 30); // yellow
    }
    return {};
}

QImage uprightPicture(QSize size, QImage::Format format)
{
    // Drawn in 32-bit RGB because setPixel takes a colour there, whereas in an indexed format it
    // takes a palette index; the requested format is applied at the end.
    QImage image(size, QImage::Format_RGB32);
    // Halves round down, so an odd size gives its extra column or row to the right or bottom: at
    // width 5, columns 0 and 1 are left and 2 to 4 are right.
    const int halfW = size.width() / 2;
    const int halfH = size.height() / 2;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const Corner corner = y < halfH ? (x < halfW ? Corner::topLeft : Corner::topRight)
                                            : (x < halfW ? Corner::bottomLeft : Corner::bottomRight);
            image.setPixel(x, y, quadrantColor(corner).rgb());
        }
    return image.convertToFormat(format);
}

QImage storedFor(const QImage &upright, int orientation)
{
    // The EXIF table maps a stored pixel (sx, sy) of a W×H stored picture to its place in the upright one.
    // Walk the stored picture and fetch each pixel from where it must appear upright.
    // Work in 32-bit RGB so any pixel layout (palette, grayscale) can be addressed the same way.
    const QImage::Format format = upright.format();
    const QImage source =
        upright.convertToFormat(upright.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const int uw = upright.width();
    const int uh = upright.height();
    // Orientations 5 to 8 exchange the axes, so a 160×120 upright picture is stored as 120×160.
    const bool swapped = orientation >= 5 && orientation <= 8;
    const int sw = swapped ? uh : uw;
    const int sh = swapped ? uw : uh;
    QImage stored(sw, sh, source.format());
    for (int sy = 0; sy < sh; ++sy)
        for (int sx = 0; sx < sw; ++sx) {
            // Orientation 1, and values outside the table such as 0 or 9, keep these coordinates
            // and copy the picture unchanged. With orientation 6 and a 160×120 upright picture, sh
            // is 160, so stored pixel (0, 0) comes from (159, 0), the upright top right corner.
            int ux = sx, uy = sy;
            switch (orientation) {
            case 2: ux = sw - 1 - sx; uy = sy; break;
            case 3: ux = sw - 1 - sx; uy = sh - 1 - sy; break;
            case 4: ux = sx; uy = sh - 1 - sy; break;
            case 5: ux = sy; uy = sx; break;                      // top row becomes the left column
            case 6: ux = sh - 1 - sy; uy = sx; break;             // turned 90° clockwise
            case 7: ux = sh - 1 - sy; uy = sw - 1 - sx; break;    // top row becomes the right column
            case 8: ux = sy; uy = sw - 1 - sx; break;             // turned 90° counter-clockwise
            default: break;
            }
            stored.setPixel(sx, sy, source.pixel(ux, uy));
        }
    return stored.convertToFormat(format);
}

Corner quadrantAt(const QImage &image, Corner corner)
{
    // A quarter and three quarters of each side land in the middle of a quadrant, far from the
    // edges that compression blurs: for 160×120, x is 40 or 120 and y is 30 or 90.
    const int x = (corner == Corner::topLeft || corner == Corner::bottomLeft) ? image.width() / 4
                                                                               : image.width() * 3 / 4;
    const int y = (corner == Corner::topLeft || corner == Corner::topRight) ? image.height() / 4
                                                                             : image.height() * 3 / 4;
    const QColor sample = image.pixelColor(x, y);
    Corner best = Corner::topLeft;
    // Larger than any distance between two RGB colours (about 442), so the first candidate always
    // replaces it. The nearest colour wins however far off it is, and a tie keeps the earlier
    // corner.
    double bestDistance = 1e9;
    for (Corner candidate : {Corner::topLeft, Corner::topRight, Corner::bottomLeft, Corner::bottomRight}) {
        const QColor c = quadrantColor(candidate);
        // The nested hypot gives the straight-line distance over red, green and blue.
        const double distance = std::hypot(std::hypot(c.red() - sample.red(), c.green() - sample.green()),
                                           c.blue() - sample.blue());
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

bool isUprightPicture(const QImage &image)
{
    // quadrantAt reads pixels without checking for a null image, so that case is settled first.
    if (image.isNull())
        return false;
    // One wrong corner is enough to reject: a picture turned 90° clockwise has blue at its top
    // left and fails at once.
    for (Corner corner : {Corner::topLeft, Corner::topRight, Corner::bottomLeft, Corner::bottomRight})
        if (quadrantAt(image, corner) != corner)
            return false;
    return true;
}

bool writeImage(const QImage &image, const QString &path, const char *format, int quality)
{
    QImageWriter writer(path, format);
    writer.setQuality(quality);
    if (!writer.write(image)) {
        ADD_FAILURE() << "cannot write fixture " << path.toStdString() << ": " << writer.errorString().toStdString();
        return false;
    }
    return true;
}

bool tag(const QString &path, const Tags &tags)
{
    QStringList commands;
    if (tags.orientation)
        commands << QStringLiteral("set Exif.Image.Orientation Short %1").arg(*tags.orientation);
    if (tags.cameraModel) {
        commands << QStringLiteral("set Exif.Image.Make Ascii Pellovane Test");
        commands << QStringLiteral("set Exif.Image.Model Ascii %1").arg(*tags.cameraModel);
    }
    // Degrees, minutes and seconds as fractions: 2400/100 is 24 seconds, so the latitude is 48°
    // 51′ 24″ north and the longitude 2° 21′ 7″ east.
    if (tags.gps) {
        commands << QStringLiteral("set Exif.GPSInfo.GPSLatitudeRef Ascii N")
                 << QStringLiteral("set Exif.GPSInfo.GPSLatitude Rational 48/1 51/1 2400/100")
                 << QStringLiteral("set Exif.GPSInfo.GPSLongitudeRef Ascii E")
                 << QStringLiteral("set Exif.GPSInfo.GPSLongitude Rational 2/1 21/1 700/100");
    }
    // The same place in degrees and decimal minutes: 24 seconds are 0.4 minutes, hence 48,51.4N,
    // and 7 seconds are about 0.1167 minutes.
    if (tags.xmpGps) {
        commands << QStringLiteral("set Xmp.exif.GPSLatitude XmpText 48,51.4N")
                 << QStringLiteral("set Xmp.exif.GPSLongitude XmpText 2,21.1167E");
    }
    // With nothing to set, exiv2 is not run and the file stays exactly as it was written.
    if (commands.isEmpty())
        return true;
    QStringList arguments;
    // Each command needs its own -M, and all of them are applied in one run.
    for (const QString &command : commands)
        arguments << QStringLiteral("-M") << command;
    arguments << QStringLiteral("modify") << path;
    return ExternalTools::runOrFail(QStringLiteral("exiv2"), arguments).ok();
}

namespace {

QString make(const QString &path, const Tags &tags, QSize uprightSize, const char *format)
{
    // An unset orientation stores the pixels as for 1, but tag then writes no orientation entry at
    // all.
    const int orientation = tags.orientation.value_or(1);
    const QImage stored = storedFor(uprightPicture(uprightSize), orientation);
    // Tagging is tried only once the picture has been written; either failure gives an empty path.
    if (!writeImage(stored, path, format) || !tag(path, tags))
        return {};
    return path;
}

} // namespace

QString makeJpeg(const QString &path, const Tags &tags, QSize uprightSize)
{
    return make(path, tags, uprightSize, "jpeg");
}

QString makePng(const QString &path, const Tags &tags, QSize uprightSize)
{
    return make(path, tags, uprightSize, "png");
}

QMap<QString, QString> exivTags(const QString &path)
{
    QMap<QString, QString> tags;
    const ExternalTools::Result result =
        ExternalTools::run(QStringLiteral("exiv2"), {QStringLiteral("-q"), QStringLiteral("-pa"), path});
    // Splits a row into key, type, count and value. A row "Exif.Image.Orientation Short 1 right,
    // top" gives the key and "right, top"; the value may hold spaces or be empty.
    static const QRegularExpression row(QStringLiteral("^(\\S+)\\s+(\\S+)\\s+(\\d+)\\s*(.*)$"));
    for (const QByteArray &line : result.standardOutput.split('\n')) {
        const QRegularExpressionMatch match = row.match(QString::fromUtf8(line));
        // Lines of another shape are skipped, and a key listed twice keeps its last value.
        if (match.hasMatch())
            tags.insert(match.captured(1), match.captured(4).trimmed());
    }
    return tags;
}

QMap<QString, QString> exivMetadataTags(const QString &path)
{
    // The baseline and extension tags of TIFF 6.0 that lay out the pixels; exiv2 lists them as IFD0 tags.
    static const QStringList pixelTags{
        "NewSubfileType", "SubfileType", "ImageWidth", "ImageLength", "BitsPerSample", "Compression",
        "PhotometricInterpretation", "FillOrder", "StripOffsets", "SamplesPerPixel", "RowsPerStrip",
        "StripByteCounts", "XResolution", "YResolution", "PlanarConfiguration", "ResolutionUnit", "Predictor",
        "ColorMap", "TileWidth", "TileLength", "TileOffsets", "TileByteCounts", "ExtraSamples", "SampleFormat",
        "InterColorProfile"};
    QMap<QString, QString> tags = exivTags(path);
    QFile file(path);
    // A file that cannot be opened gives an empty head, and its tags are returned unfiltered.
    const QByteArray head = file.open(QIODevice::ReadOnly) ? file.read(4) : QByteArray();
    // The two TIFF signatures, little-endian and big-endian. The length is given because each
    // holds a zero byte, which would otherwise end the text early.
    if (head != QByteArray("II*\0", 4) && head != QByteArray("MM\0*", 4))
        return tags;
    // Only the Exif.Image group is thinned out, so a tag of the same name in another group stays.
    for (const QString &name : pixelTags)
        tags.remove(QStringLiteral("Exif.Image.") + name);
    return tags;
}

std::optional<QString> exivValue(const QString &path, const QString &key)
{
    const ExternalTools::Result result = ExternalTools::run(
        QStringLiteral("exiv2"), {QStringLiteral("-q"), QStringLiteral("-Pv"), QStringLiteral("-K"), key, path});
    const QString value = QString::fromUtf8(result.standardOutput).trimmed();
    // A tag whose value is blank therefore reads the same as one that is absent.
    if (value.isEmpty())
        return std::nullopt;
    return value;
}

bool hasAnyLocation(const QString &path)
{
    const QMap<QString, QString> tags = exivTags(path);
    for (auto it = tags.cbegin(); it != tags.cend(); ++it)
        if (it.key().startsWith(QLatin1String("Exif.GPSInfo.")) || it.key().startsWith(QLatin1String("Xmp.exif.GPS")))
            return true;
    return false;
}

QImage discsOnGrey()
{
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(QColor(128, 128, 128));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without an outline the discs keep their exact radii: they span x 60 to 280 and 390 to 570,
    // which leaves about 110 pixels of grey between them.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(220, 40, 40));
    painter.drawEllipse(QPoint(170, 240), 110, 110);
    painter.setBrush(QColor(40, 60, 220));
    painter.drawEllipse(QPoint(480, 240), 90, 90);
    return image;
}

} // namespace ImageFixtures
