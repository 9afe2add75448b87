/*
 * Checks how pictures are loaded upright and how they are written in each output format, starting
 * from JPEG fixtures whose orientation, camera and location tags are known. The write fixture
 * makes a tagged photo in the sandbox, converts it and returns the output's path, and the tests
 * read that file back from disk. PNG and WebP must come out with the pixels themselves turned and
 * the location gone, while JPEG and HEIC keep the stored pixels together with the tag that turns
 * them. The last test compares the sentence of each failure.
 */
#include "Tools/Images/ImageEncoder.h"

#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Core/HelperPrograms.h"
#include "Platform/Imaging/ImageFile.h"

#include "Support/ExternalTools.h"
#include "Support/ImageFixtures.h"
#include "Support/TestSandbox.h"
#include "ImageToolTestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

using namespace ImageFixtures;

namespace {

// The photo's size once turned. Orientation 6 is a quarter turn, so the file stores 120 by 160,
// written below as kUpright.transposed(). source() passes no size, so this must agree with
// makeJpeg's default.
const QSize kUpright(160, 120);

class ImageEncoderUprightTest : public TestSandbox, public ::testing::WithParamInterface<int> {};

// Sides that differ, so the turned orientations must swap them to hold the whole picture.
TEST_P(ImageEncoderUprightTest, loadsTheUprightPicture)
{
    const QString file = makeJpeg(path(QStringLiteral("p.jpg")), Tags{.orientation = GetParam()}, QSize(200, 120));
    const QImage image = ImageEncoder::uprightImage(QUrl::fromLocalFile(file));
    EXPECT_EQ(image.size(), QSize(200, 120));
    EXPECT_TRUE(isUprightPicture(image));
}

// EXIF defines orientations 1 to 8. 0 and 9 lie outside that range, and the picture must still
// load upright at 200 by 120.
INSTANTIATE_TEST_SUITE_P(AllTags, ImageEncoderUprightTest, ::testing::Values(1, 2, 3, 4, 5, 6, 7, 8, 0, 9));

class ImageEncoderWriteTest : public TestSandbox {
protected:
    // Carries its location twice, in EXIF and in XMP, so that a strip which misses one of them
    // shows.
    QString source()
    {
        return makeJpeg(path(QStringLiteral("photo.jpg")),
                        Tags{.orientation = 6, .gps = true, .xmpGps = true, .cameraModel = QStringLiteral("Cam 6")});
    }
    // Makes the source anew on each call, at the same path photo.jpg, so `name` must differ from
    // that.
    QString write(ImageFormat format, const QString &name, bool stripGPS, double quality = 0.85)
    {
        const QString out = path(name);
        ImageEncoder::write(QUrl::fromLocalFile(source()), QUrl::fromLocalFile(out), format, quality, stripGPS,
                            programs, CancelToken::none());
        return out;
    }

    // The folder searched for cwebp, which only the WebP output needs.
    HelperPrograms programs{QStringList{QStringLiteral("/usr/bin")}};
};

TEST_F(ImageEncoderWriteTest, pngIsUprightWithNoMetadata)
{
    // Stripping is off, so the empty tag list below comes from writing a PNG and not from the
    // flag.
    const QString out = write(ImageFormat::png, QStringLiteral("out.png"), false);
    const QJsonObject stream = ExternalTools::ffprobe(out).value(QStringLiteral("streams")).toArray().at(0).toObject();
    EXPECT_EQ(stream.value(QStringLiteral("codec_name")).toString(), QStringLiteral("png"));
    EXPECT_EQ(stream.value(QStringLiteral("width")).toInt(), 160);
    EXPECT_EQ(stream.value(QStringLiteral("height")).toInt(), 120);
    // QImage does not apply an orientation tag when it loads a file by name, so the pixels
    // themselves must be upright.
    EXPECT_TRUE(isUprightPicture(QImage(out)));
    EXPECT_TRUE(exivTags(out).isEmpty());
}

TEST_F(ImageEncoderWriteTest, heicKeepsStoredPixelsAndOrientationTag)
{
    const QString out = write(ImageFormat::heic, QStringLiteral("out.heic"), false);
    EXPECT_EQ(exivValue(out, QStringLiteral("Exif.Image.Orientation")), QStringLiteral("6"));
    EXPECT_EQ(exivValue(out, QStringLiteral("Exif.Image.Model")), QStringLiteral("Cam 6"));
    EXPECT_TRUE(hasAnyLocation(out));
    const std::optional<ImageFile::Info> info = ImageFile::probe(out);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->type, ImageType::heic);
    EXPECT_EQ(info->storedSize, kUpright.transposed());
    // Closes the circle: the 120 by 160 pixels and tag 6 must together give the upright picture,
    // turned exactly once.
    EXPECT_TRUE(isUprightPicture(ImageEncoder::uprightImage(QUrl::fromLocalFile(out))));
}

// `name` serves both as the output's file name and, with its dot replaced, as the name of the
// test.
struct StripCase {
    ImageFormat format;
    const char *name;
    bool strip;
};

class ImageEncoderStripTest : public ImageEncoderWriteTest, public ::testing::WithParamInterface<StripCase> {};

TEST_P(ImageEncoderStripTest, locationGoesOnlyWhenAsked)
{
    const StripCase c = GetParam();
    const QString out = write(c.format, QString::fromLatin1(c.name), c.strip);
    const QMap<QString, QString> tags = exivTags(out);
    EXPECT_EQ(hasAnyLocation(out), !c.strip);
    // Each copy of the location is checked on its own, so a keep case that loses just the XMP one
    // fails too.
    EXPECT_EQ(tags.contains(QStringLiteral("Xmp.exif.GPSLatitude")), !c.strip);
    EXPECT_EQ(tags.contains(QStringLiteral("Exif.GPSInfo.GPSLatitude")), !c.strip);
    // Everything else travels: the camera and the orientation tag with the unturned pixels.
    EXPECT_EQ(exivValue(out, QStringLiteral("Exif.Image.Model")), QStringLiteral("Cam 6"));
    EXPECT_EQ(exivValue(out, QStringLiteral("Exif.Image.Orientation")), QStringLiteral("6"));
    EXPECT_EQ(ImageFile::readStored(out).size(), kUpright.transposed());
}

INSTANTIATE_TEST_SUITE_P(Cases, ImageEncoderStripTest,
                         ::testing::Values(StripCase{ImageFormat::jpeg, "keep.jpg", false},
                                           StripCase{ImageFormat::jpeg, "strip.jpg", true},
                                           StripCase{ImageFormat::heic, "keep.heic", false},
                                           StripCase{ImageFormat::heic, "strip.heic", true}),
                         [](const auto &info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names: "keep.jpg" becomes "keep_jpg".
                             return QString::fromLatin1(info.param.name).replace(QLatin1Char('.'), QLatin1Char('_')).toStdString();
                         });

TEST_F(ImageEncoderWriteTest, webpGoesThroughTheHelperUpright)
{
    const QString out = write(ImageFormat::webp, QStringLiteral("out.webp"), false);
    EXPECT_TRUE(isUprightPicture(QImage(out, "webp")));
    // Stripping was not asked for, yet no location may reach the WebP.
    EXPECT_FALSE(hasAnyLocation(out));
}

TEST_F(ImageEncoderWriteTest, failuresHaveTheirSentences)
{
    const QString good = source();
    QFile original(good);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    // Half a JPEG still begins like a whole one, so the damage shows only once the pixels are
    // decoded.
    const QString truncated = writeFile(QStringLiteral("cut.jpg"), bytes.left(bytes.size() / 2));
    const QString junk = writeFile(QStringLiteral("junk.png"), QByteArray(300, 'x'));

    // A conversion that unexpectedly succeeds yields no error sentence, so the comparisons below
    // fail then as well.
    auto convert = [&](const QString &from, const QString &to, ImageFormat format) {
        return ImageToolTestSupport::toolErrorOf([&] {
            ImageEncoder::write(QUrl::fromLocalFile(from), QUrl::fromLocalFile(to), format, 0.8, false, programs,
                                CancelToken::none());
        });
    };
    const QString readError = QStringLiteral("Pellovane couldn't read this image.");
    EXPECT_EQ(convert(path(QStringLiteral("missing.jpg")), path(QStringLiteral("a.jpg")), ImageFormat::jpeg), readError);
    EXPECT_EQ(convert(truncated, path(QStringLiteral("b.jpg")), ImageFormat::jpeg), readError);
    // The same damaged source goes to both kinds of output, the one that keeps stored pixels and
    // the one that turns them, and both must refuse it.
    EXPECT_EQ(convert(truncated, path(QStringLiteral("b.png")), ImageFormat::png), readError);
    EXPECT_EQ(convert(junk, path(QStringLiteral("c.heic")), ImageFormat::heic), readError);
    EXPECT_EQ(convert(good, path(QStringLiteral("no/folder/d.heic")), ImageFormat::heic),
              QStringLiteral("Pellovane couldn't create the HEIC file."));
    // /dev/full opens like a file but fails each write for lack of space, so this reaches the
    // later "finish writing" sentence instead of the "create" one above.
    EXPECT_EQ(convert(good, QStringLiteral("/dev/full"), ImageFormat::jpeg),
              QStringLiteral("Pellovane couldn't finish writing the JPEG file."));
    // Loading reports failure by a null image, not by a ToolError, and a URL that is no local file
    // counts as a failure too.
    EXPECT_TRUE(ImageEncoder::uprightImage(QUrl::fromLocalFile(truncated)).isNull());
    EXPECT_TRUE(ImageEncoder::uprightImage(QUrl(QStringLiteral("https://example.org/a.jpg"))).isNull());
}

} // namespace
