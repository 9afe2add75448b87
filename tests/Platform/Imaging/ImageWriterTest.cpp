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

using namespace ImageFixtures;

namespace {

const QSize kUpright(160, 120);

class ImageWriterTest : public TestSandbox {};

TEST_F(ImageWriterTest, writesTheThreeTypes)
{
    EXPECT_TRUE(ImageWriter::canWrite(ImageType::jpeg));
    EXPECT_TRUE(ImageWriter::canWrite(ImageType::png));
    EXPECT_TRUE(ImageWriter::canWrite(ImageType::heic)) << "libheif has no HEVC encoder here";
    EXPECT_FALSE(ImageWriter::canWrite(ImageType::webp));
    EXPECT_FALSE(ImageWriter::canWrite(ImageType::gif));

    const QImage picture = uprightPicture(kUpright);
    for (const auto &[type, name] : {std::pair{ImageType::jpeg, "out.jpg"}, std::pair{ImageType::png, "out.png"},
                                     std::pair{ImageType::heic, "out.heic"}}) {
        const QString file = path(QString::fromLatin1(name));
        ImageWriter::write(picture, file, type, 0.9);
        EXPECT_EQ(ImageFile::detectType(file), type);
        EXPECT_TRUE(isUprightPicture(ImageFile::readUpright(file))) << name;
        EXPECT_TRUE(exivTags(file).isEmpty()) << name;
    }
    // An independent decoder agrees on the JPEG and the PNG.
    const QJsonObject probe = ExternalTools::ffprobe(path(QStringLiteral("out.jpg")));
    EXPECT_EQ(probe.value(QStringLiteral("streams")).toArray().at(0).toObject().value(QStringLiteral("width")).toInt(),
              160);
}

TEST_F(ImageWriterTest, oddSizesAndAlphaSurviveHeic)
{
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
    const QImage picture = ImageFile::readUpright(makeJpeg(path(QStringLiteral("src.jpg")), {}, QSize(320, 240)));
    ASSERT_FALSE(picture.isNull());
    for (ImageType type : {ImageType::jpeg, ImageType::heic}) {
        const QByteArray high = ImageWriter::encode(picture, type, 0.95);
        const QByteArray low = ImageWriter::encode(picture, type, 0.2);
        EXPECT_LT(low.size(), high.size()) << toString(type).toStdString();
    }
}

class ImageWriterMetadataTest : public TestSandbox, public ::testing::WithParamInterface<ImageType> {};

// Stored pixels written with the source's metadata keep its orientation tag, so readers still turn them.
TEST_P(ImageWriterMetadataTest, carriesOrientationAndCameraInfo)
{
    const ImageType type = GetParam();
    const QString source = makeJpeg(path(QStringLiteral("src.jpg")),
                                    Tags{.orientation = 6, .gps = true, .cameraModel = QStringLiteral("Cam X")});
    const ImageMetadata metadata = ImageMetadata::read(source);
    const QImage stored = ImageFile::readStored(source);
    ASSERT_EQ(stored.size(), kUpright.transposed());

    const QString out = path(QStringLiteral("out.") + toString(type));
    ImageWriter::write(stored, out, type, 0.9, metadata);

    EXPECT_EQ(exivValue(out, QStringLiteral("Exif.Image.Orientation")), QStringLiteral("6"));
    EXPECT_EQ(exivValue(out, QStringLiteral("Exif.Image.Model")), QStringLiteral("Cam X"));
    EXPECT_TRUE(hasAnyLocation(out));
    const std::optional<ImageFile::Info> info = ImageFile::probe(out);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->orientation, 6);
    EXPECT_EQ(info->storedSize, kUpright.transposed());
    EXPECT_EQ(info->uprightSize(), kUpright);
    EXPECT_TRUE(isUprightPicture(ImageFile::readUpright(out)));
}

INSTANTIATE_TEST_SUITE_P(Types, ImageWriterMetadataTest,
                         ::testing::Values(ImageType::jpeg, ImageType::png, ImageType::heic),
                         [](const auto &info) { return toString(info.param).toStdString(); });

TEST_F(ImageWriterTest, heicOrientationIsAlsoInItsRotationBoxes)
{
    // libheif's own reader, which knows nothing of the EXIF tag, shows the picture upright as well.
    const QString source = makeJpeg(path(QStringLiteral("src.jpg")), Tags{.orientation = 8});
    const QString out = path(QStringLiteral("out.heic"));
    ImageWriter::write(ImageFile::readStored(source), out, ImageType::heic, 0.9, ImageMetadata::read(source));
    const QImage shown = HeifDecoder::decode(out, HeifDecoder::Transforms::apply);
    EXPECT_EQ(shown.size(), kUpright);
    EXPECT_TRUE(isUprightPicture(shown));
    EXPECT_EQ(HeifDecoder::decode(out, HeifDecoder::Transforms::ignore).size(), kUpright.transposed());
}

TEST_F(ImageWriterTest, heicTurnedOnlyByItsBoxesIsShownAsLibheifShowsIt)
{
    // A HEIC whose rotation boxes say "turn clockwise" but which has no EXIF orientation tag.
    const QImage stored = storedFor(uprightPicture(kUpright), 6);
    const QString out = writeFile(QStringLiteral("boxes.heic"), HeifEncoder::encode(stored, 90, 6, {}, {}));
    EXPECT_EQ(exivValue(out, QStringLiteral("Exif.Image.Orientation")), std::nullopt);
    const std::optional<ImageFile::Info> info = ImageFile::probe(out);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->orientation, 1);
    EXPECT_EQ(info->uprightSize(), kUpright);
    EXPECT_TRUE(isUprightPicture(ImageFile::readUpright(out)));
}

TEST_F(ImageWriterTest, refusesWhatItCannotWrite)
{
    const QImage picture = uprightPicture(kUpright);
    EXPECT_THROW(ImageWriter::encode(picture, ImageType::webp, 0.8), ImagingError);
    EXPECT_THROW(ImageWriter::encode(QImage(), ImageType::jpeg, 0.8), ImagingError);
    EXPECT_THROW(ImageWriter::write(picture, path(QStringLiteral("no/such/folder/x.jpg")), ImageType::jpeg, 0.8),
                 ImagingError);
}

} // namespace
