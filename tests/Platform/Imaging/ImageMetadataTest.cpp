/*
 * Exercises reading, editing, writing back and stripping picture metadata on files made fresh in
 * the fixture's sandbox. A tagged JPEG is read into an ImageMetadata value, changed in memory and
 * written into another picture, or a file is stripped in place. The outcome is read back from the
 * resulting file with exivTags, exivValue and hasAnyLocation, so the checks cover what reached the
 * disk and not just the object in memory. Unreadable input is covered too, where reading and
 * writing behave differently.
 */
#include "Platform/Imaging/ImageMetadata.h"

#include "Platform/Imaging/ImagingError.h"

#include "Support/ImageFixtures.h"
#include "Support/TestSandbox.h"

#include <QFile>

using namespace ImageFixtures;

namespace {

class ImageMetadataTest : public TestSandbox {
protected:
    // Records the location twice, in EXIF and in XMP, so a removal that clears just one of them is
    // caught. Orientation 6 differs from the upright value 1, so a lost tag shows up as well.
    QString taggedJpeg(const QString &name)
    {
        return makeJpeg(path(name), Tags{.orientation = 6, .gps = true, .xmpGps = true,
                                         .cameraModel = QStringLiteral("Pellovane Cam")});
    }
    // QFile::copy refuses to overwrite, so the name must not exist yet. A failed copy is recorded
    // as a test failure, but the path is still returned.
    QString copyOf(const QString &file, const QString &name)
    {
        const QString target = path(name);
        EXPECT_TRUE(QFile::copy(file, target));
        return target;
    }
};

TEST_F(ImageMetadataTest, readsOrientationModelAndLocation)
{
    const ImageMetadata metadata = ImageMetadata::read(taggedJpeg(QStringLiteral("a.jpg")));
    EXPECT_FALSE(metadata.isEmpty());
    EXPECT_EQ(metadata.orientation(), 6);
    EXPECT_EQ(metadata.value(QStringLiteral("Exif.Image.Model")), QStringLiteral("Pellovane Cam"));
    EXPECT_TRUE(metadata.hasLocation());
}

TEST_F(ImageMetadataTest, removingLocationTakesOutExifAndXmpGpsAndKeepsTheRest)
{
    const QString source = taggedJpeg(QStringLiteral("a.jpg"));
    // Both tags must be there beforehand; otherwise the absence checks at the end would pass
    // without anything having been removed.
    ASSERT_TRUE(exivTags(source).contains(QStringLiteral("Xmp.exif.GPSLatitude")));
    ASSERT_TRUE(exivTags(source).contains(QStringLiteral("Exif.GPSInfo.GPSLatitude")));

    ImageMetadata metadata = ImageMetadata::read(source);
    metadata.removeLocation();
    EXPECT_FALSE(metadata.hasLocation());
    // This target is made without asking for tags, so the model and orientation found in it below
    // come from writeInto.
    const QString target = makeJpeg(path(QStringLiteral("b.jpg")));
    metadata.writeInto(target);

    EXPECT_FALSE(hasAnyLocation(target));
    const QMap<QString, QString> tags = exivTags(target);
    EXPECT_EQ(tags.value(QStringLiteral("Exif.Image.Model")), QStringLiteral("Pellovane Cam"));
    EXPECT_EQ(exivValue(target, QStringLiteral("Exif.Image.Orientation")), QStringLiteral("6"));
}

TEST_F(ImageMetadataTest, stripLocationInPlaceKeepsCameraAndOrientation)
{
    const QString file = copyOf(taggedJpeg(QStringLiteral("a.jpg")), QStringLiteral("copy.jpg"));
    ImageMetadata::stripLocation(file);
    EXPECT_FALSE(hasAnyLocation(file));
    EXPECT_EQ(exivValue(file, QStringLiteral("Exif.Image.Orientation")), QStringLiteral("6"));
    EXPECT_EQ(exivValue(file, QStringLiteral("Exif.Image.Model")), QStringLiteral("Pellovane Cam"));
}

TEST_F(ImageMetadataTest, stripAllLeavesNothing)
{
    for (const QString &name : {QStringLiteral("a.jpg"), QStringLiteral("a.png")}) {
        const QString file = name.endsWith(QLatin1String("png"))
                                 ? makePng(path(name), Tags{.orientation = 3, .gps = true, .xmpGps = true})
                                 : taggedJpeg(name);
        ASSERT_FALSE(exivTags(file).isEmpty());
        ImageMetadata::stripAll(file);
        EXPECT_TRUE(exivTags(file).isEmpty()) << name.toStdString();
        EXPECT_TRUE(ImageMetadata::read(file).isEmpty());
    }
}

TEST_F(ImageMetadataTest, writesIntoEncodedBytes)
{
    const ImageMetadata metadata = ImageMetadata::read(taggedJpeg(QStringLiteral("a.jpg")));
    const QString plain = makeJpeg(path(QStringLiteral("plain.jpg")));
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // This overload takes a picture's encoded bytes and returns new ones. They are saved as
    // out.jpg so that the exiv helpers, which work on files, can read them.
    const QByteArray tagged = metadata.writeInto(file.readAll());
    const QString out = writeFile(QStringLiteral("out.jpg"), tagged);
    EXPECT_EQ(exivValue(out, QStringLiteral("Exif.Image.Orientation")), QStringLiteral("6"));
    EXPECT_TRUE(hasAnyLocation(out));
}

TEST_F(ImageMetadataTest, unreadableFilesHaveNoMetadataAndCannotBeWritten)
{
    const QString junk = writeFile(QStringLiteral("junk.jpg"), QByteArray("not a picture"));
    // Reading is lenient: junk and a missing file both give empty metadata without an exception,
    // while the writing calls below throw. An empty result therefore does not tell an unreadable
    // picture from an untagged one.
    EXPECT_TRUE(ImageMetadata::read(junk).isEmpty());
    EXPECT_TRUE(ImageMetadata::read(path(QStringLiteral("missing.jpg"))).isEmpty());
    EXPECT_THROW(ImageMetadata::stripAll(junk), ImagingError);
    EXPECT_THROW(ImageMetadata().writeInto(QByteArray("nope")), ImagingError);
}

TEST_F(ImageMetadataTest, exifBlockIsTiffStructured)
{
    ImageMetadata metadata = ImageMetadata::read(taggedJpeg(QStringLiteral("a.jpg")));
    // Replaces the 6 read from the file, in memory only.
    metadata.setOrientation(8);
    EXPECT_EQ(metadata.orientation(), 8);
    const QByteArray block = metadata.exifBlock();
    // A TIFF header alone takes eight bytes: byte order, magic number and the offset of the first
    // directory.
    ASSERT_GE(block.size(), 8);
    EXPECT_TRUE(block.startsWith("MM\0*") || block.startsWith(QByteArray("II*\0", 4)));
    EXPECT_TRUE(ImageMetadata().exifBlock().isEmpty());
    EXPECT_TRUE(metadata.xmpPacket().contains("GPSLatitude"));
}

} // namespace
