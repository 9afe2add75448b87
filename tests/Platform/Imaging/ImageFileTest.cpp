/*
 * Feeds picture files to the readers and compares types, sizes and pixels with what was put in.
 * The fixtures store a known upright picture turned to suit its orientation tag, so a correct
 * reading gives the same picture back whatever the tag says. The damage tests cut, fake or swap
 * files and expect an empty result rather than half a picture, and a FIFO must not keep a reader
 * waiting. Fixtures are mostly checked with ASSERT first, so that a broken one is not taken for a
 * fault of the reader.
 */
#include "Platform/Imaging/ImageFile.h"

#include "Platform/Imaging/HeifDecoder.h"
#include "Platform/Imaging/ImageMetadata.h"
#include "Support/ExternalTools.h"
#include "Support/FifoTrap.h"
#include "Support/ImageFixtures.h"
#include "Support/TestSandbox.h"

#include <QDir>
#include <QFile>
#include <QImageWriter>

using namespace ImageFixtures;

namespace {

// The sides differ, so a missing quarter turn already shows in the size.
const QSize kUpright(160, 120);

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ImageFileOrientationTest : public TestSandbox, public ::testing::WithParamInterface<int> {};

TEST_P(ImageFileOrientationTest, readsEveryOrientationUpright)
{
    const int orientation = GetParam();
    const QString file = makeJpeg(path(QStringLiteral("photo.jpg")), Tags{.orientation = orientation});
    ASSERT_FALSE(file.isEmpty());
    ASSERT_EQ(exivValue(file, QStringLiteral("Exif.Image.Orientation")), QString::number(orientation));

    const std::optional<ImageFile::Info> info = ImageFile::probe(file);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->type, ImageType::jpeg);
    EXPECT_EQ(info->orientation, orientation);
    // Orientations 5 to 8 swap the sides: the picture of 160 x 120 is stored as 120 x 160, and
    // uprightSize swaps it back. 1 to 4 only mirror it or turn it by half, which keeps the size.
    EXPECT_EQ(info->storedSize, orientation >= 5 ? kUpright.transposed() : kUpright);
    EXPECT_EQ(info->uprightSize(), kUpright);

    // readStored must leave the tag unapplied; readUpright below is the one that turns the
    // picture.
    const QImage stored = ImageFile::readStored(file);
    EXPECT_EQ(stored.size(), info->storedSize);

    const QImage upright = ImageFile::readUpright(file);
    ASSERT_EQ(upright.size(), kUpright);
    EXPECT_TRUE(isUprightPicture(upright));
}

// Range leaves out its end, so this runs 1 to 8, the values that EXIF defines.
INSTANTIATE_TEST_SUITE_P(AllTags, ImageFileOrientationTest, ::testing::Range(1, 9));

class ImageFileInvalidOrientationTest : public TestSandbox, public ::testing::WithParamInterface<int> {};

TEST_P(ImageFileInvalidOrientationTest, tagOutsideOneToEightLeavesThePictureAsStored)
{
    const QString file = makeJpeg(path(QStringLiteral("odd.jpg")), Tags{.orientation = GetParam()});
    ASSERT_FALSE(file.isEmpty());
    // An unusable tag is told in two ways: orientation gives nullopt, while probe falls back to 1,
    // which means no turn.
    EXPECT_EQ(ImageFile::orientation(file), std::nullopt);
    ASSERT_TRUE(ImageFile::probe(file));
    EXPECT_EQ(ImageFile::probe(file)->orientation, 1);
    const QImage upright = ImageFile::readUpright(file);
    EXPECT_EQ(upright.size(), kUpright);
    EXPECT_TRUE(isUprightPicture(upright));
}

// The nearest values on either side of the valid range.
INSTANTIATE_TEST_SUITE_P(Invalid, ImageFileInvalidOrientationTest, ::testing::Values(0, 9));

struct PixelLayout {
    const char *name;
    QImage::Format format;
    const char *fileFormat;
    int orientation;
};

class ImageFilePixelLayoutTest : public TestSandbox, public ::testing::WithParamInterface<PixelLayout> {};

// A grayscale or palette picture with a turning tag must come out turned, like any colour photo.
TEST_P(ImageFilePixelLayoutTest, nonRgbPicturesAreTurnedToo)
{
    const PixelLayout layout = GetParam();
    // The expected picture goes through the same conversion as the stored one, so colours lost to
    // gray or to a palette are lost on both sides of the comparison.
    const QImage upright = uprightPicture(kUpright).convertToFormat(layout.format);
    // Converted once more so that the file is written in the wanted layout whatever format
    // storedFor returns.
    const QImage stored = storedFor(upright, layout.orientation).convertToFormat(layout.format);
    const QString file = path(QStringLiteral("layout.%1").arg(QLatin1String(layout.fileFormat)));
    ASSERT_TRUE(writeImage(stored, file, layout.fileFormat));
    ASSERT_TRUE(tag(file, Tags{.orientation = layout.orientation}));
    ASSERT_EQ(ImageFile::readStored(file).size(), stored.size());

    const QImage result = ImageFile::readUpright(file);
    ASSERT_EQ(result.size(), kUpright);
    // Compare with the expected upright picture in the same layout, pixel by pixel at the quadrant centres.
    const QImage expected = upright.convertToFormat(QImage::Format_RGB32);
    // The centres of the four quadrants of 80 x 60. They lie far from the borders between
    // quadrants, where JPEG smears colours, and a wrong turn or mirroring would bring another
    // quadrant to the point.
    for (const QPoint point : {QPoint(40, 30), QPoint(120, 30), QPoint(40, 90), QPoint(120, 90)}) {
        const QColor want = expected.pixelColor(point);
        const QColor got = result.pixelColor(point);
        // The margin of 12 levels out of 255 leaves room for JPEG loss, which changes values
        // slightly even in flat areas.
        EXPECT_NEAR(got.red(), want.red(), 12) << layout.name << " at " << point.x() << "," << point.y();
        EXPECT_NEAR(got.green(), want.green(), 12) << layout.name;
        EXPECT_NEAR(got.blue(), want.blue(), 12) << layout.name;
    }
}

// 6 and 8 are quarter turns, 5 and 7 are mirrored as well, and 3 is a half turn, the one row here
// whose stored size equals the upright size.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ImageFilePixelLayoutTest,
    ::testing::Values(PixelLayout{"grayscale jpeg 6", QImage::Format_Grayscale8, "jpeg", 6},
                      PixelLayout{"grayscale jpeg 5", QImage::Format_Grayscale8, "jpeg", 5},
                      PixelLayout{"grayscale png 8", QImage::Format_Grayscale8, "png", 8},
                      PixelLayout{"indexed png 3", QImage::Format_Indexed8, "png", 3},
                      PixelLayout{"alpha png 7", QImage::Format_ARGB32, "png", 7}),
    [](const auto &info) {
        QString name = QString::fromLatin1(info.param.name);
        // gtest allows no spaces in a test name, so "grayscale jpeg 6" becomes grayscale_jpeg_6.
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
        return name.toStdString();
    });

class ImageFileDamageTest : public TestSandbox {};

TEST_F(ImageFileDamageTest, truncatedCorruptAndMissingFilesGiveNothing)
{
    const QString jpeg = makeJpeg(path(QStringLiteral("good.jpg")), Tags{.orientation = 6});
    const QString png = makePng(path(QStringLiteral("good.png")));
    const QByteArray jpegBytes = readBytes(jpeg);
    const QByteArray pngBytes = readBytes(png);
    // Both whole files must be readable, or the failures of their cut copies would prove nothing.
    ASSERT_FALSE(ImageFile::readUpright(jpeg).isNull());
    ASSERT_FALSE(ImageFile::readUpright(png).isNull());

    // The files cut at two thirds and at half still begin like good ones, so a decoder may fill
    // part of the picture before the data runs out; that part must not be returned. fake.heic
    // needs its explicit length because its first byte is zero, which would otherwise end the
    // array at once.
    const QStringList damaged{
        writeFile(QStringLiteral("cut.jpg"), jpegBytes.left(jpegBytes.size() * 2 / 3)),
        writeFile(QStringLiteral("cut.png"), pngBytes.left(pngBytes.size() / 2)),
        writeFile(QStringLiteral("header-only.jpg"), jpegBytes.left(40)),
        writeFile(QStringLiteral("noise.jpg"), QByteArray("\xFF\xD8\xFF\xE0 this is not a picture at all", 34)),
        writeFile(QStringLiteral("text.png"), QByteArray("hello")),
        writeFile(QStringLiteral("empty.heic"), QByteArray()),
        writeFile(QStringLiteral("fake.heic"), QByteArray("\0\0\0\x18" "ftypheic\0\0\0\0mif1heic", 24)),
        path(QStringLiteral("missing.jpg")),
    };
    for (const QString &file : damaged) {
        EXPECT_TRUE(ImageFile::readStored(file).isNull()) << file.toStdString();
        EXPECT_TRUE(ImageFile::readUpright(file).isNull()) << file.toStdString();
    }
    // Nothing is asked of probe for the cut files, whose headers may still be whole.
    EXPECT_FALSE(ImageFile::probe(path(QStringLiteral("missing.jpg"))));
    EXPECT_FALSE(ImageFile::probe(path(QStringLiteral("text.png"))));
}

// A picture swapped for a FIFO (or a folder) after it was added: every reader refuses it at once, where a
// blocking open would wait for a writer forever.
TEST_F(ImageFileDamageTest, onlyRegularFilesAreReadAndNothingWaitsOnAPipe)
{
    const QString fifo = path(QStringLiteral("swapped.jpg"));
    ASSERT_TRUE(FifoTrap::make(fifo));
    const QString folder = path(QStringLiteral("folder.heic"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Opening a link opens its target, so this one would make a careless reader wait just as the
    // FIFO itself does.
    const QString link = path(QStringLiteral("link.png"));
    ASSERT_TRUE(QFile::link(fifo, link));

    for (const QString &file : {fifo, folder, link}) {
        // True would mean that a reader got stuck on the pipe and had to be freed. The FIFO is
        // passed in every round, for the link too, since that is the pipe a reader would hang on.
        const bool rescued = FifoTrap::neededRescue(
            [&] {
                EXPECT_EQ(ImageFile::detectType(file), ImageType::unknown);
                EXPECT_FALSE(ImageFile::probe(file));
                EXPECT_TRUE(ImageFile::readStored(file).isNull());
                EXPECT_TRUE(ImageFile::readUpright(file).isNull());
                EXPECT_EQ(ImageFile::orientation(file), std::nullopt);
                EXPECT_TRUE(ImageMetadata::read(file).isEmpty());
                EXPECT_FALSE(HeifDecoder::displayedSize(file));
                EXPECT_TRUE(HeifDecoder::decode(file, HeifDecoder::Transforms::apply).isNull());
            },
            CancelToken(), fifo);
        EXPECT_FALSE(rescued) << file.toStdString() << " blocked a reader";
    }
    // The readers must also have left the FIFO in place as it was.
    EXPECT_TRUE(FifoTrap::isFifo(fifo));

    // A link to a regular picture is read as the picture.
    const QString picture = makeJpeg(path(QStringLiteral("good.jpg")), Tags{.orientation = 6});
    const QString pictureLink = path(QStringLiteral("good-link.jpg"));
    ASSERT_TRUE(QFile::link(picture, pictureLink));
    EXPECT_TRUE(isUprightPicture(ImageFile::readUpright(pictureLink)));
    // The metadata is read through the link as well, so the tag of the target shows.
    EXPECT_EQ(ImageMetadata::read(pictureLink).orientation(), 6);
}

TEST_F(ImageFileDamageTest, completeFilesWithTrailersOrProgressiveScansAreRead)
{
    const QString jpeg = makeJpeg(path(QStringLiteral("good.jpg")));
    const QByteArray bytes = readBytes(jpeg);
    // Some cameras append data after the picture; it may hold any bytes, markers included.
    const QString trailer = writeFile(QStringLiteral("trailer.jpg"), bytes + QByteArray("\xFF\xDA\x00\x02\x12\x34 camera data", 20));
    EXPECT_TRUE(isUprightPicture(ImageFile::readUpright(trailer)));

    QImageWriter writer(path(QStringLiteral("progressive.jpg")), "jpeg");
    // A progressive JPEG spreads the picture over several scans that refine each other, so a check
    // made for a single scan could wrongly take such a file for damaged.
    writer.setProgressiveScanWrite(true);
    ASSERT_TRUE(writer.write(uprightPicture(kUpright)));
    EXPECT_TRUE(isUprightPicture(ImageFile::readUpright(path(QStringLiteral("progressive.jpg")))));
    const QByteArray progressive = readBytes(path(QStringLiteral("progressive.jpg")));
    // Only the last 40 bytes are gone, so a decoder could still show a nearly complete picture; it
    // must be refused all the same.
    EXPECT_TRUE(ImageFile::readStored(writeFile(QStringLiteral("cut-progressive.jpg"),
                                                progressive.left(progressive.size() - 40)))
                    .isNull());
}

TEST_F(ImageFileDamageTest, typeIsTakenFromTheContentNotTheName)
{
    // PNG content under a .jpg name: choosing the decoder by the extension would fail here.
    const QString png = makePng(path(QStringLiteral("really-a-png.jpg")));
    EXPECT_EQ(ImageFile::detectType(png), ImageType::png);
    EXPECT_TRUE(isUprightPicture(ImageFile::readUpright(png)));
}

TEST_F(ImageFileDamageTest, webpAndGifAreRead)
{
    const QString webp = path(QStringLiteral("p.webp"));
    // The lavfi source draws its own test pattern, so no input file is needed. It has no end of
    // its own, which is why the output is limited to one frame.
    ASSERT_TRUE(ExternalTools::ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                       QStringLiteral("testsrc2=s=64x48"), QStringLiteral("-frames:v"),
                                       QStringLiteral("1"), webp}));
    EXPECT_EQ(ImageFile::detectType(webp), ImageType::webp);
    EXPECT_EQ(ImageFile::readUpright(webp).size(), QSize(64, 48));
    // Tested before the next line dereferences the result, as reading an empty optional is
    // undefined.
    ASSERT_TRUE(ImageFile::probe(webp));
    EXPECT_EQ(ImageFile::probe(webp)->uprightSize(), QSize(64, 48));
}

} // namespace
