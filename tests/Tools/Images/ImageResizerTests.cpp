/*
 * Checks picture resizing at three levels: the arithmetic of the target size, the resizer that
 * turns one file into another, and the job that runs it into a staging folder. The arithmetic is
 * tested on numbers alone, from a table. The file tests build a source in the sandbox, resize it
 * by longest side or percentage, and read the output back from disk for its type, size, pixels and
 * metadata. Failures are compared by the sentence shown to the user, and the job's progress and
 * size estimate come last.
 */
#include "Tools/Images/Resize/ImageResizer.h"
#include "Tools/Images/Resize/ResizeImageJob.h"

#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Imaging/ImageFile.h"
#include "Platform/Imaging/ImageWriter.h"
#include "Support/ImageFixtures.h"
#include "Support/TestSandbox.h"
#include "ImageToolTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using ImageFixtures::Tags;

// Every row fills in both `longestSide` and `percentage`, but only the one `mode` selects may
// count. The other holds its default, 1920 or 50, and must not change the result.
struct TargetCase {
    const char *name;
    QSizeF source;
    ImageResizeMode mode;
    int longestSide;
    double percentage;
    bool dontEnlarge;
    QSizeF expected;
};

// GoogleTest finds this through the argument's namespace, so it must stay in the same namespace as
// TargetCase. Failures then show the row's name instead of its raw bytes.
void PrintTo(const TargetCase &c, std::ostream *os)
{
    *os << c.name;
}

class ImageResizeTargetSize : public ::testing::TestWithParam<TargetCase> {};

TEST_P(ImageResizeTargetSize, ScalesBothSidesAlikeAndRoundsHalvesUp)
{
    const TargetCase &c = GetParam();
    ImageResizeOptions options;
    options.mode = c.mode;
    options.longestSide = c.longestSide;
    options.percentage = c.percentage;
    options.dontEnlarge = c.dontEnlarge;
    EXPECT_EQ(options.targetSize(c.source), c.expected);
}

// Both sides take one factor and are then rounded. Photo: 1920 / 4032 times 3024 is 1440.
// HalfRoundsUp: 333 times 0.5 is 166.5, which becomes 167. SideNeverZero: 1 times 0.1 would round
// to 0 and is raised to 1. With `dontEnlarge` a factor above 1 is held at 1, so 150 percent of 200
// by 100 stays 200 by 100. An empty size is returned as it came, without raising its zero side to
// 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageResizeTargetSize,
    ::testing::Values(
        TargetCase{"Photo", {4032, 3024}, ImageResizeMode::longestSide, 1920, 50, true, {1920, 1440}},
        TargetCase{"HalfRoundsUp", {1000, 333}, ImageResizeMode::longestSide, 500, 50, true, {500, 167}},
        TargetCase{"PortraitUsesHeight", {3000, 4000}, ImageResizeMode::longestSide, 2000, 50, true, {1500, 2000}},
        TargetCase{"NoEnlarging", {800, 600}, ImageResizeMode::longestSide, 1920, 50, true, {800, 600}},
        TargetCase{"EnlargingAllowed", {800, 600}, ImageResizeMode::longestSide, 1920, 50, false, {1920, 1440}},
        TargetCase{"PercentOfOnePixel", {1, 1}, ImageResizeMode::percentage, 1920, 50, true, {1, 1}},
        TargetCase{"SideNeverZero", {1000, 1}, ImageResizeMode::percentage, 1920, 10, true, {100, 1}},
        TargetCase{"PercentAboveHundredCapped", {200, 100}, ImageResizeMode::percentage, 1920, 150, true, {200, 100}},
        TargetCase{"PercentAboveHundred", {200, 100}, ImageResizeMode::percentage, 1920, 150, false, {300, 150}},
        TargetCase{"EmptySizeUnchanged", {0, 100}, ImageResizeMode::longestSide, 1920, 50, true, {0, 100}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ImageResizeOptionsTests, DefaultsAndModes)
{
    const ImageResizeOptions options;
    EXPECT_EQ(options.mode, ImageResizeMode::longestSide);
    EXPECT_EQ(options.longestSide, 1920);
    EXPECT_EQ(options.percentage, 50.0);
    EXPECT_TRUE(options.dontEnlarge);
    EXPECT_EQ(options.quality, 0.9);
    ASSERT_EQ(ImageResizeModes::allCases(),
              (QList<ImageResizeMode>{ImageResizeMode::longestSide, ImageResizeMode::percentage}));
    EXPECT_EQ(ImageResizeModes::title(ImageResizeMode::longestSide), QStringLiteral("Longest side"));
    EXPECT_EQ(ImageResizeModes::title(ImageResizeMode::percentage), QStringLiteral("Percentage"));
    EXPECT_EQ(ImageResizeModes::fromString(QStringLiteral("longestSide")), ImageResizeMode::longestSide);
    EXPECT_EQ(ImageResizeModes::fromString(QStringLiteral("percentage")), ImageResizeMode::percentage);
    // "Percentage" is the title and "percentage" the stored name. The lookup is case-sensitive, so
    // a title is not accepted.
    EXPECT_FALSE(ImageResizeModes::fromString(QStringLiteral("Percentage")).has_value());
}

class ImageResizerTests : public TestSandbox {
protected:
    // The other options keep their defaults, `dontEnlarge` among them, so a source smaller than
    // `pixels` keeps its size.
    ImageResizeOptions longestSide(int pixels) const
    {
        ImageResizeOptions options;
        options.longestSide = pixels;
        return options;
    }

    // Runs a resize that should fail and returns its sentence. Each call writes to the same
    // out.img, so a test can check afterwards that nothing was left there.
    QString resizeFailure(const QString &source, const ImageResizeOptions &options,
                          const HelperPrograms &programs = ImageToolTestSupport::systemPrograms())
    {
        return ImageToolTestSupport::toolErrorOf([&] {
            ImageResizer::resize(QUrl::fromLocalFile(source), QUrl::fromLocalFile(path(QStringLiteral("out.img"))),
                                 options, programs, CancelToken::none());
        });
    }
};

TEST_F(ImageResizerTests, TurnsThePhotoUprightAndDropsItsMetadata)
{
    // 160 by 120 upright, stored 120 by 160 with orientation 6, with camera and location tags (EXIF and XMP).
    const Tags tags{6, true, true, QStringLiteral("Test Camera")};
    for (const bool png : {false, true}) {
        const QString name = png ? QStringLiteral("turned.png") : QStringLiteral("turned.jpg");
        const QString source = png ? ImageFixtures::makePng(path(name), tags) : ImageFixtures::makeJpeg(path(name), tags);
        ASSERT_FALSE(source.isEmpty());
        // Without a location in the source, the check for an empty tag list at the end would prove
        // nothing.
        ASSERT_TRUE(ImageFixtures::hasAnyLocation(source));
        const QString output = path(QStringLiteral("out-") + name);
        const QSizeF used =
            ImageResizer::resize(QUrl::fromLocalFile(source), QUrl::fromLocalFile(output), longestSide(80),
                                 ImageToolTestSupport::systemPrograms(), CancelToken::none());

        // The factor is 80 / 160, giving 80 by 60. Measured on the stored 120 by 160 pixels it
        // would have been 60 by 80.
        EXPECT_EQ(used, QSizeF(80, 60)); // measured after turning
        // Reads the pixels as they lie in the file, so they must be upright without the help of a
        // tag.
        const QImage written = ImageFile::readStored(output);
        ASSERT_FALSE(written.isNull());
        EXPECT_EQ(written.size(), QSize(80, 60));
        EXPECT_TRUE(ImageFixtures::isUprightPicture(written));
        EXPECT_EQ(ImageFile::detectType(output), png ? ImageType::png : ImageType::jpeg);
        // No EXIF, GPS, XMP or orientation of the source: exiv2 finds nothing at all.
        EXPECT_EQ(ImageFixtures::exivTags(output).keys(), QStringList()) << name.toStdString();
    }
}

TEST_F(ImageResizerTests, SmallPictureIsStillRewrittenAtItsOwnSize)
{
    // A longest side of 1920 would mean a factor of 30 for this 64 by 48 picture; the default
    // `dontEnlarge` holds it at 1, and an output file is written all the same.
    const QString source = ImageFixtures::makeJpeg(path(QStringLiteral("small.jpg")), Tags{}, QSize(64, 48));
    const QString output = path(QStringLiteral("small-out.jpg"));
    EXPECT_EQ(ImageResizer::resize(QUrl::fromLocalFile(source), QUrl::fromLocalFile(output), longestSide(1920),
                                   ImageToolTestSupport::systemPrograms(), CancelToken::none()),
              QSizeF(64, 48));
    EXPECT_EQ(ImageFile::readStored(output).size(), QSize(64, 48));
}

TEST_F(ImageResizerTests, KeepsTheSourceTypeAndTransparency)
{
    QImage picture(100, 50, QImage::Format_ARGB32);
    // A new QImage holds uninitialized pixels, so all of it is cleared first. The loop then paints
    // the left half blue and leaves the right half transparent.
    picture.fill(Qt::transparent);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
            picture.setPixelColor(x, y, Qt::blue);
    const QString source = path(QStringLiteral("graphic.png"));
    ASSERT_TRUE(ImageFixtures::writeImage(picture, source, "png"));
    const QString output = path(QStringLiteral("graphic-out.png"));
    ImageResizeOptions options;
    options.mode = ImageResizeMode::percentage;
    options.percentage = 50;
    ImageResizer::resize(QUrl::fromLocalFile(source), QUrl::fromLocalFile(output), options,
                         ImageToolTestSupport::systemPrograms(), CancelToken::none());

    EXPECT_EQ(ImageFile::detectType(output), ImageType::png);
    const QImage written = ImageFile::readStored(output);
    ASSERT_EQ(written.size(), QSize(50, 25));
    // At half size the edge between blue and transparent falls at column 25. Columns 10 and 40
    // come from around 20 and 80 in the source, far enough from that edge that smoothing cannot
    // mix the two halves.
    EXPECT_EQ(written.pixelColor(10, 12).blue(), 255);
    EXPECT_EQ(written.pixelColor(40, 12).alpha(), 0);
}

TEST_F(ImageResizerTests, HeicStaysHeic)
{
    // HEIC output depends on an encoder the machine may lack, and then the test is skipped rather
    // than failed.
    if (!ImageWriter::canWrite(ImageType::heic))
        GTEST_SKIP() << "no HEVC encoder on this machine";
    const QString source = path(QStringLiteral("photo.heic"));
    ImageWriter::write(ImageFixtures::uprightPicture(QSize(128, 96)), source, ImageType::heic, 0.9);
    const QString output = path(QStringLiteral("photo-out.heic"));
    ImageResizer::resize(QUrl::fromLocalFile(source), QUrl::fromLocalFile(output), longestSide(64),
                         ImageToolTestSupport::systemPrograms(), CancelToken::none());
    EXPECT_EQ(ImageFile::detectType(output), ImageType::heic);
    const QImage written = ImageFile::readUpright(output);
    EXPECT_EQ(written.size(), QSize(64, 48));
    EXPECT_TRUE(ImageFixtures::isUprightPicture(written));
}

TEST_F(ImageResizerTests, QualityChangesLossyOutputSize)
{
    const QString source = path(QStringLiteral("q.jpg"));
    // The pattern changes sharply from pixel to pixel. Such detail is costly to store, so the
    // quality setting makes a clear difference in file size.
    QImage noisy(160, 120, QImage::Format_RGB32);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x)
            noisy.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * 7 ^ y * 13) % 256, (x * y) % 256));
    ASSERT_TRUE(ImageFixtures::writeImage(noisy, source, "jpg", 95));
    // 160 is the picture's own longest side, so the factor is 1 and the two runs differ only in
    // quality.
    ImageResizeOptions low = longestSide(160);
    low.quality = 0.2;
    ImageResizeOptions high = longestSide(160);
    high.quality = 0.95;
    const QString lowPath = path(QStringLiteral("low.jpg"));
    const QString highPath = path(QStringLiteral("high.jpg"));
    ImageResizer::resize(QUrl::fromLocalFile(source), QUrl::fromLocalFile(lowPath), low,
                         ImageToolTestSupport::systemPrograms(), CancelToken::none());
    ImageResizer::resize(QUrl::fromLocalFile(source), QUrl::fromLocalFile(highPath), high,
                         ImageToolTestSupport::systemPrograms(), CancelToken::none());
    // Compares only the order of the sizes, since the exact byte counts depend on the JPEG
    // library.
    EXPECT_LT(QFileInfo(lowPath).size(), QFileInfo(highPath).size());
}

TEST_F(ImageResizerTests, UnreadableAndUnwritableSourcesFailWithTheirSentences)
{
    const QString read = QStringLiteral("Pellovane couldn't read this image.");
    EXPECT_EQ(resizeFailure(path(QStringLiteral("missing.jpg")), longestSide(10)), read);
    // The name says JPEG but the bytes are plain text, so the extension alone must not be enough
    // to get past reading.
    EXPECT_EQ(resizeFailure(writeFile(QStringLiteral("text.jpg"), "not a picture at all"), longestSide(10)), read);

    const QString whole = ImageFixtures::makeJpeg(path(QStringLiteral("whole.jpg")));
    QFile file(whole);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Cut at two depths, a third of the file and then its first 200 bytes. Either must give the
    // read sentence and not a partly decoded picture.
    EXPECT_EQ(resizeFailure(writeFile(QStringLiteral("truncated.jpg"), bytes.left(bytes.size() / 3)), longestSide(10)),
              read);
    EXPECT_EQ(resizeFailure(writeFile(QStringLiteral("header.jpg"), bytes.left(200)), longestSide(10)), read);

    const QString webp = path(QStringLiteral("picture.webp"));
    ASSERT_TRUE(ImageFixtures::writeImage(ImageFixtures::uprightPicture(), webp, "webp"));
    // A WebP is written by the WebP encoder's helper program: without it, its own sentence says why.
    EXPECT_EQ(resizeFailure(webp, longestSide(10), HelperPrograms(QStringList{root()})),
              QStringLiteral("WebP needs Pellovane's libwebp helper, which isn't installed yet."));
    // Covers all the calls above, which share this output path: none of them may leave a file
    // behind, not even the WebP one, whose source is readable.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("out.img"))));

    // A target no bitmap can hold.
    ImageResizeOptions huge;
    huge.mode = ImageResizeMode::percentage;
    // 5000000 percent is a factor of 50000, so the 160 by 120 photo would become 8,000,000 by
    // 6,000,000 pixels. `dontEnlarge` has to be off, or the factor would be capped at 1 and the
    // resize would succeed.
    huge.percentage = 5000000;
    huge.dontEnlarge = false;
    EXPECT_EQ(resizeFailure(whole, huge), QStringLiteral("Pellovane couldn't resize this image."));
}

TEST_F(ImageResizerTests, UnwritableOutputFailsWithTheFinishSentence)
{
    const QString source = ImageFixtures::makeJpeg(path(QStringLiteral("ok.jpg")));
    try {
        // The source is fine and only the output's folders are missing. The resizer must not
        // create them but report that it could not finish.
        ImageResizer::resize(QUrl::fromLocalFile(source),
                             QUrl::fromLocalFile(path(QStringLiteral("no/such/folder/out.jpg"))), longestSide(10),
                             ImageToolTestSupport::systemPrograms(), CancelToken::none());
        // FAIL() leaves the test at once, so a resize that throws nothing cannot pass unnoticed.
        FAIL() << "no error";
    } catch (const ToolError &error) {
        EXPECT_EQ(error.userMessage(), QStringLiteral("Pellovane couldn't finish the resized image."));
    }
}

TEST_F(ImageResizerTests, JobWritesTheSourceNameIntoItsStagingFolder)
{
    const QString source = ImageFixtures::makeJpeg(path(QStringLiteral("photo.jpg")));
    const auto item = FileItem::fromUrl(QUrl::fromLocalFile(source));
    ASSERT_TRUE(item.has_value());
    // The test makes the staging folder itself before the job runs. It is separate from the
    // source's folder, so the output can keep the name photo.jpg without overwriting the original.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("staging"))));
    const ResizeImageJob job(*item, longestSide(40), ImageToolTestSupport::systemPrograms());
    EXPECT_EQ(job.jobClass(), JobClass::light);
    EXPECT_EQ(ResizeImageJob::outputName(*item), QStringLiteral("photo.jpg"));

    const auto [output, fractions] = ImageToolTestSupport::runRecordingProgress(job, path(QStringLiteral("staging")));
    EXPECT_EQ(output.url, QUrl::fromLocalFile(path(QStringLiteral("staging/photo.jpg"))));
    // The size the job reports must be that of the finished file on disk.
    EXPECT_EQ(output.byteSize, QFileInfo(output.url.toLocalFile()).size());
    EXPECT_GT(output.byteSize, 0);
    // Exactly two progress reports are expected, a first small step and then completion, in that
    // order.
    EXPECT_EQ(fractions, (QList<double>{0.05, 1.0}));
    EXPECT_EQ(ImageFile::readStored(output.url.toLocalFile()).size(), QSize(40, 30));
}

TEST(ResizeImageJobTests, EstimatesTheOutputFromThePixelsKept)
{
    // No such file needs to exist: the estimate is worked out from the item's byte size and pixel
    // size and from the options.
    FileItem item(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/p/big.jpg")), FileKind::image, 4000000);
    ImageResizeOptions half;
    half.mode = ImageResizeMode::percentage;
    half.percentage = 50;
    const HelperPrograms none{QStringList()};
    // Without a pixel size the share of pixels kept is unknown, so the estimate falls back to the
    // source's byte size.
    EXPECT_EQ(ResizeImageJob(item, half, none).estimatedOutputBytes(), 4000000); // no pixel size yet
    item.pixelSize = QSizeF(4000, 3000);
    // Half of each side keeps a quarter of the pixels, 2000 by 1500 out of 4000 by 3000, so
    // 4000000 bytes become 1000000.
    EXPECT_EQ(ResizeImageJob(item, half, none).estimatedOutputBytes(), 1000000);
    item.byteSize = 3;
    half.percentage = 1;
    // One percent of each side keeps 1 pixel in 10000, and 3 bytes times 0.0001 would round to 0.
    EXPECT_EQ(ResizeImageJob(item, half, none).estimatedOutputBytes(), 1); // never below 1
}

} // namespace
