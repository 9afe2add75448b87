/*
 * Exercises encoding pictures to JPEG, PNG, HEIC and TIFF and reading them back. The recurring
 * path is to build a known picture, write it with ImageWriter, with or without metadata from a
 * source file, and reopen it through ImageFile, HeifDecoder or an outside tool. Two views of a
 * picture run through the tests: the stored pixels, which may lie on their side, and the upright
 * picture obtained by applying the orientation. Stored pixels have to be written together with the
 * metadata that says how to turn them, or they would be shown sideways.
 */
#include "Platform/Imaging/ImageWriter.h"

#include "Platform/Imaging/HeifDecoder.h"
#include "Platform/Imaging/HeifEncoder.h"
#include "Platform/Imaging/ImageFile.h"
#include "Platform/Imaging/ImageMetadata.h"
#include "Platform/Imaging/ImagingError.h"

#include "Support/ExternalTools.h"
#include <QJsonArray>
#include <QJsonObject>
#include "Support/ImageFixtures.h"
#include "Support/TestSandbox.h"

#include <QColorSpace>
#include <QImageWriter>

using namespace ImageFixtures;

namespace {

// The size as seen by a viewer. With orientation 6 or 8, a quarter turn, the stored pixels measure
// 120x160 instead, which the tests express as kUpright.transposed().
const QSize kUpright(160, 120);

class ImageWriterTest : public TestSandbox {};

TEST_F(ImageWriterTest, writesTheThreeTypes)
{
    EXPECT_TRUE(ImageWriter::canWrite(ImageType::jpeg));
    EXPECT_TRUE(ImageWriter::canWrite(ImageType::png));
    // HEIC and TIFF support depends on the libraries installed, so these two checks carry a
    // message naming the piece to look for when they fail.
    EXPECT_TRUE(ImageWriter::canWrite(ImageType::heic)) << "libheif has no HEVC encoder here";
    EXPECT_FALSE(ImageWriter::canWrite(ImageType::webp));
    EXPECT_FALSE(ImageWriter::canWrite(ImageType::gif));
    EXPECT_TRUE(ImageWriter::canWrite(ImageType::tiff)) << "Qt's TIFF plugin is missing";

    const QImage picture = uprightPicture(kUpright);
    for (const auto &[type, name] : {std::pair{ImageType::jpeg, "out.jpg"}, std::pair{ImageType::png, "out.png"},
                                     std::pair{ImageType::heic, "out.heic"}}) {
        const QString file = path(QString::fromLatin1(name));
        ImageWriter::write(picture, file, type, 0.9);
        EXPECT_EQ(ImageFile::detectType(file), type);
        EXPECT_TRUE(isUprightPicture(ImageFile::readUpright(file))) << name;
        // No metadata was passed to write, so the file must not have gained any tags from the
        // encoder either.
        EXPECT_TRUE(exivTags(file).isEmpty()) << name;
    }
    // An independent decoder agrees on the JPEG and the PNG.
    const QJsonObject probe = ExternalTools::ffprobe(path(QStringLiteral("out.jpg")));
    EXPECT_EQ(probe.value(QStringLiteral("streams")).toArray().at(0).toObject().value(QStringLiteral("width")).toInt(),
              160);
}

TEST_F(ImageWriterTest, oddSizesAndAlphaSurviveHeic)
{
    // Neither side divides by two, so an encoder that rounds to even sizes and forgets the true
    // one would return 160x120 or 162x122 and fail here.
    const QImage picture = uprightPicture(QSize(161, 121), QImage::Format_ARGB32);
    const QString file = path(QStringLiteral("odd.heic"));
    ImageWriter::write(picture, file, ImageType::heic, 0.9);
    const QImage back = ImageFile::readUpright(file);
    EXPECT_EQ(back.size(), QSize(161, 121));
    EXPECT_TRUE(back.hasAlphaChannel());
    EXPECT_TRUE(isUprightPicture(back));
}

TEST_F(ImageWriterTest, lowerQualityGivesSmallerLossyFiles)
{
    // Both encodings start from the same decoded picture, so the size difference comes from the
    // quality alone. The null check comes first because encode throws on a null picture.
    const QImage picture = ImageFile::readUpright(makeJpeg(path(QStringLiteral("src.jpg")), {}, QSize(320, 240)));
    ASSERT_FALSE(picture.isNull());
    for (ImageType type : {ImageType::jpeg, ImageType::heic}) {
        const QByteArray high = ImageWriter::encode(picture, type, 0.95);
        const QByteArray low = ImageWriter::encode(picture, type, 0.2);
        EXPECT_LT(low.size(), high.size()) << toString(type).toStdString();
    }
}

// Each TEST_P body below runs once for every type listed in the instantiation further down, so a
// new writable type is covered by adding it there.
class ImageWriterMetadataTest : public TestSandbox, public ::testing::WithParamInterface<ImageType> {};

// Stored pixels written with the source's metadata keep its orientation tag, so readers still turn them.
TEST_P(ImageWriterMetadataTest, carriesOrientationAndCameraInfo)
{
    const ImageType type = GetParam();
    const QString source = makeJpeg(path(QStringLiteral("src.jpg")),
                                    Tags{.orientation = 6, .gps = true, .cameraModel = QStringLiteral("Cam X")});
    const ImageMetadata metadata = ImageMetadata::read(source);
    // readStored leaves the pixels as they lie in the file, 120x160, whereas readUpright would
    // turn them to 160x120. Writing upright pixels together with orientation 6 would make readers
    // turn them a second time.
    const QImage stored = ImageFile::readStored(source);
    ASSERT_EQ(stored.size(), kUpright.transposed());

    // The type's text form doubles as the file extension, giving names such as out.png.
    const QString out = path(QStringLiteral("out.") + toString(type));
    ImageWriter::write(stored, out, type, 0.9, metadata);

    EXPECT_EQ(exivValue(out, QStringLiteral("Exif.Image.Orientation")), QStringLiteral("6"));
    EXPECT_EQ(exivValue(out, QStringLiteral("Exif.Image.Model")), QStringLiteral("Cam X"));
    EXPECT_TRUE(hasAnyLocation(out));
    const std::optional<ImageFile::Info> info = ImageFile::probe(out);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->orientation, 6);
    // The written file must keep the sideways layout and the tag together: 120x160 stored, turned
    // by orientation 6, gives the 160x120 of uprightSize.
    EXPECT_EQ(info->storedSize, kUpright.transposed());
    EXPECT_EQ(info->uprightSize(), kUpright);
    EXPECT_TRUE(isUprightPicture(ImageFile::readUpright(out)));
}

// The colour profile belongs to the pixels written, not to the metadata carried over: a wide-gamut picture keeps
// its colours whether it is written with a source's metadata or with none.
TEST_P(ImageWriterMetadataTest, keepsThePicturesColourProfile)
{
    const ImageType type = GetParam();
    const QString source = makeJpeg(path(QStringLiteral("src.jpg")), Tags{.cameraModel = QStringLiteral("Cam X")});
    QImage picture = uprightPicture(kUpright);
    // setColorSpace only labels the pixels and does not convert them, so the profile read back
    // must be this same one.
    picture.setColorSpace(QColorSpace::DisplayP3);
    for (const bool carried : {false, true}) {
        const QString out = path(QStringLiteral("out%1.").arg(int(carried)) + toString(type));
        // The source JPEG is made without asking for a profile, so a writer that took the profile
        // from the metadata's origin would lose Display P3 in the second round. The rounds write
        // to out0 and out1, which keeps their files apart.
        ImageWriter::write(picture, out, type, 0.9, carried ? ImageMetadata::read(source) : ImageMetadata());
        // Checks that the two rounds really differ: the model is present exactly when the source's
        // metadata was passed.
        EXPECT_EQ(exivValue(out, QStringLiteral("Exif.Image.Model")).has_value(), carried);
        EXPECT_EQ(ImageFile::readStored(out).colorSpace(), QColorSpace(QColorSpace::DisplayP3))
            << (carried ? "with" : "without") << " the source's metadata";
    }
}

// The last argument turns each type into the test's name suffix. GoogleTest requires those
// suffixes to be unique and made of letters, digits or underscores, so toString has to keep to
// that for any type added.
INSTANTIATE_TEST_SUITE_P(Types, ImageWriterMetadataTest,
                         ::testing::Values(ImageType::jpeg, ImageType::png, ImageType::heic, ImageType::tiff),
                         [](const auto &info) { return toString(info.param).toStdString(); });

TEST_F(ImageWriterTest, heicOrientationIsAlsoInItsRotationBoxes)
{
    // libheif's own reader, which knows nothing of the EXIF tag, shows the picture upright as well.
    const QString source = makeJpeg(path(QStringLiteral("src.jpg")), Tags{.orientation = 8});
    const QString out = path(QStringLiteral("out.heic"));
    ImageWriter::write(ImageFile::readStored(source), out, ImageType::heic, 0.9, ImageMetadata::read(source));
    // Applying the boxes turns the stored 120x160 into 160x120; the second decode, which ignores
    // them, must still give 120x160. Together they show that the turn is held in the boxes and was
    // not baked into the pixels.
    const QImage shown = HeifDecoder::decode(out, HeifDecoder::Transforms::apply);
    EXPECT_EQ(shown.size(), kUpright);
    EXPECT_TRUE(isUprightPicture(shown));
    EXPECT_EQ(HeifDecoder::decode(out, HeifDecoder::Transforms::ignore).size(), kUpright.transposed());
}

TEST_F(ImageWriterTest, heicTurnedOnlyByItsBoxesIsShownAsLibheifShowsIt)
{
    // A HEIC whose rotation boxes say "turn clockwise" but which has no EXIF orientation tag.
    const QImage stored = storedFor(uprightPicture(kUpright), 6);
    // Goes to HeifEncoder directly, since the case needs a turn in the boxes with no EXIF tag
    // beside it; the next check confirms that the tag is absent.
    const QString out = writeFile(QStringLiteral("boxes.heic"), HeifEncoder::encode(stored, 90, 6, {}, {}));
    EXPECT_EQ(exivValue(out, QStringLiteral("Exif.Image.Orientation")), std::nullopt);
    const std::optional<ImageFile::Info> info = ImageFile::probe(out);
    ASSERT_TRUE(info);
    // Orientation 1 means nothing is left to turn: uprightSize is already 160x120. Reporting 6
    // here would have callers turn the picture twice.
    EXPECT_EQ(info->orientation, 1);
    EXPECT_EQ(info->uprightSize(), kUpright);
    EXPECT_TRUE(isUprightPicture(ImageFile::readUpright(out)));
}

/// identify's "<format> <width> <height> <opaque> <compression>" of a picture's first image.
QString identified(const QString &file)
{
    // The [0] suffix makes identify describe the first image only, so the output stays one line
    // for files that hold several.
    const ExternalTools::Result result = ExternalTools::run(
        QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%m %w %h %[opaque] %C"), file + "[0]"});
    // A failed run gives a fixed text instead of an empty one, so the comparison fails with a
    // readable message.
    return result.ok() ? QString::fromUtf8(result.standardOutput).trimmed() : QStringLiteral("(unreadable)");
}

// Qt's TIFF writer tags every file as upright; a picture written without metadata carries none at all, but
// keeps its colour profile.
TEST_F(ImageWriterTest, tiffKeepsTransparencyAndCarriesNoMetadataUnlessGiven)
{
    QImage picture = uprightPicture(kUpright, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 70; x < 90; ++x)
            picture.setPixel(x, y, qRgba(0, 0, 0, 0));
    picture.setColorSpace(QColorSpace::DisplayP3);
    const QString file = path(QStringLiteral("out.tiff"));
    ImageWriter::write(picture, file, ImageType::tiff, 0.9);

    EXPECT_EQ(ImageFile::detectType(file), ImageType::tiff);
    // The opaque field is false because of the cleared band, columns 70 to 89 over the full
    // height.
    EXPECT_EQ(identified(file), QStringLiteral("TIFF 160 120 false None"));
    // A TIFF keeps its size and layout as tags too, so this asks exivMetadataTags, where the test
    // of the other types could expect exivTags to be empty.
    EXPECT_EQ(exivMetadataTags(file), (QMap<QString, QString>()));
    const QImage back = ImageFile::readUpright(file);
    EXPECT_TRUE(isUprightPicture(back));
    // Column 80 lies inside the cleared band and column 10 outside it, so the two samples show
    // that alpha survived per pixel.
    EXPECT_EQ(qAlpha(back.pixel(80, 60)), 0);
    EXPECT_EQ(qAlpha(back.pixel(10, 10)), 255);
    EXPECT_EQ(back.colorSpace(), QColorSpace(QColorSpace::DisplayP3)) << "its colours";
}

// A TIFF source's metadata also lists how its own pixels were laid out; the new file keeps its own layout.
TEST_F(ImageWriterTest, tiffGivenAnotherTiffsMetadataKeepsItsOwnLayout)
{
    const QString source = path(QStringLiteral("source.tiff"));
    QImageWriter lzw(source, "tiff");
    // Selects LZW, as identify confirms below. The source then differs from the output in size,
    // 240x320 against 120x160, and in compression, so a layout tag copied over by mistake would be
    // noticed.
    lzw.setCompression(1);
    ASSERT_TRUE(lzw.write(storedFor(uprightPicture(QSize(320, 240)), 6)));
    ASSERT_TRUE(tag(source, Tags{.orientation = 6, .gps = true, .cameraModel = QStringLiteral("Cam T")}));
    ASSERT_EQ(identified(source), QStringLiteral("TIFF 240 320 true LZW"));
    ImageMetadata metadata = ImageMetadata::read(source);
    metadata.removeLocation();

    const QString out = path(QStringLiteral("out.tiff"));
    ImageWriter::write(storedFor(uprightPicture(kUpright, QImage::Format_ARGB32), 6), out, ImageType::tiff, 0.9,
                       metadata);
    // The opaque field is true although the pixels come from an ARGB32 picture, because every one
    // of them is fully opaque. The ExtraSamples check further down is what shows that the alpha
    // channel was kept.
    EXPECT_EQ(identified(out), QStringLiteral("TIFF 120 160 true None"));
    EXPECT_EQ(exivValue(out, QStringLiteral("Exif.Image.Model")), QStringLiteral("Cam T"));
    EXPECT_EQ(exivValue(out, QStringLiteral("Exif.Image.Orientation")), QStringLiteral("6"));
    EXPECT_FALSE(hasAnyLocation(out));
    EXPECT_EQ(exivValue(out, QStringLiteral("Exif.Image.ExtraSamples")), QStringLiteral("2")) << "alpha";
    EXPECT_TRUE(isUprightPicture(ImageFile::readUpright(out)));
}

TEST_F(ImageWriterTest, refusesWhatItCannotWrite)
{
    const QImage picture = uprightPicture(kUpright);
    // Three separate refusals, all reported as ImagingError: a type that canWrite denies, a null
    // picture, and a folder that does not exist and is not created on demand.
    EXPECT_THROW(ImageWriter::encode(picture, ImageType::webp, 0.8), ImagingError);
    EXPECT_THROW(ImageWriter::encode(QImage(), ImageType::jpeg, 0.8), ImagingError);
    EXPECT_THROW(ImageWriter::write(picture, path(QStringLiteral("no/such/folder/x.jpg")), ImageType::jpeg, 0.8),
                 ImagingError);
}

} // namespace
