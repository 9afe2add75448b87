/*
 * Tests ImageCompressor at two levels. The search for a quality runs against a fake encoder whose
 * sizes are known, so each step can be predicted: one trial at full quality, then up to seven
 * halvings of the range 0.1 to 1. The compress() tests run on a noisy, tagged JPEG and check
 * target, metadata, orientation and error sentences. Progress links the two levels: the search
 * reports up to 0.95 and compress() ends with 1.0.
 */
#include "Tools/Images/Compress/ImageCompressor.h"

#include "Engine/ToolError.h"
#include "Platform/Imaging/ImageFile.h"

#include "Support/ExternalTools.h"
#include "Support/ImageFixtures.h"
#include "Support/ProgressLog.h"
#include "Support/TestSandbox.h"
#include "ImageToolTestSupport.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <mutex>

using namespace ImageFixtures;

namespace {

/// A trial whose size grows with quality (1000 bytes at quality 1), recording each quality asked for.
struct FakeTrial {
    // Holds one entry per call, failed calls included, so its size is the number of trials made.
    QList<double> qualities;
    // The fraction is cut off, so quality 0.5007 gives 500 bytes. Tests replace this function to
    // get other size curves.
    std::function<qint64(double)> sizeAt = [](double q) { return qint64(1000 * q); };
    // The number of calls that succeed before the rest fail: 3 makes the fourth call fail, 0 the
    // first. A negative value means no call fails.
    int failFromCall = -1;
    // The returned function holds a pointer to this object, so the fake has to outlive it and stay
    // in place. Functions from several calls share one list of qualities.
    ImageCompressor::Trial trial()
    {
        return [this](double quality) {
            qualities.append(quality);
            // The quality has already been recorded, so on the fourth call the size is 4 and 4 > 3
            // fails it. An empty array is the sign of failure.
            if (failFromCall >= 0 && qualities.size() > failFromCall)
                return QByteArray();
            return QByteArray(sizeAt(quality), 'x');
        };
    }
};

TEST(ImageCompressorSearchTest, findsTheHighestQualityThatFits)
{
    FakeTrial fake;
    ProgressLog log;
    const QByteArray result = ImageCompressor::search(fake.trial(), 500, log.sink(), CancelToken::none());
    // One trial at full quality and seven halvings.
    EXPECT_EQ(fake.qualities.size(), 8);
    EXPECT_DOUBLE_EQ(fake.qualities.at(0), 1.0);
    // The middle of 0.1 and 1. Its 550 bytes are over 500, so the upper end drops to 0.55 and the
    // next middle is (0.1 + 0.55) / 2 = 0.325. That fits, and the search goes on upwards from
    // there.
    EXPECT_DOUBLE_EQ(fake.qualities.at(1), 0.55);
    EXPECT_DOUBLE_EQ(fake.qualities.at(2), 0.325);
    for (double q : fake.qualities)
        EXPECT_GE(q, 0.1);
    EXPECT_EQ(result.size(), 500); // 1000 × 0.50078…, the best fit of the seven passes
    ASSERT_EQ(log.values.size(), 8);
    EXPECT_DOUBLE_EQ(log.values.first(), 0.15);
    // The first trial takes progress to 0.15 and the seven passes share the next 0.8, so the
    // search ends at 0.95 and leaves the remainder for writing the file.
    for (int i = 1; i <= 7; ++i)
        EXPECT_NEAR(log.values.at(i), 0.15 + 0.8 * i / 7, 1e-12);
}

TEST(ImageCompressorSearchTest, keepsTheFirstEncodingWhenItFits)
{
    FakeTrial fake;
    ProgressLog log;
    // A size equal to the target counts as fitting, so no halving follows.
    EXPECT_EQ(ImageCompressor::search(fake.trial(), 1000, log.sink(), CancelToken::none()).size(), 1000);
    EXPECT_EQ(fake.qualities, QList<double>{1.0});
    EXPECT_EQ(log.values, QList<double>{0.15});
}

TEST(ImageCompressorSearchTest, returnsTheSmallestTrialWhenNothingFits)
{
    FakeTrial fake;
    // Every size is over the target, so the search keeps going down towards 0.1, where a trial
    // gives about 5300 bytes. The smallest, about 5075, comes from the third trial at 0.325, so
    // returning the last trial would fail this test.
    fake.sizeAt = [](double q) { return qint64(5000 + 1000 * std::abs(q - 0.4)); }; // not monotonic
    const QByteArray result = ImageCompressor::search(fake.trial(), 100, {}, CancelToken::none());
    EXPECT_EQ(fake.qualities.size(), 8);
    qint64 smallest = std::numeric_limits<qint64>::max();
    for (double q : fake.qualities)
        smallest = std::min(smallest, fake.sizeAt(q));
    EXPECT_EQ(result.size(), smallest);
}

TEST(ImageCompressorSearchTest, aFailedTrialStopsTheSearch)
{
    FakeTrial fake;
    fake.failFromCall = 3; // the 4th trial fails
    // The failed trial ends the search without an error because an earlier one had already fitted.
    const QByteArray result = ImageCompressor::search(fake.trial(), 500, {}, CancelToken::none());
    EXPECT_EQ(fake.qualities.size(), 4);
    EXPECT_EQ(result.size(), 325); // quality 0.325 was the last fit before the failure

    FakeTrial broken;
    // With the very first trial failing there is nothing to fall back on, so the search has to
    // throw.
    broken.failFromCall = 0;
    try {
        ImageCompressor::search(broken.trial(), 500, {}, CancelToken::none());
        FAIL();
    } catch (const ToolError &error) {
        EXPECT_EQ(error.userMessage(), QStringLiteral("Pellovane couldn't compress this image."));
    }
}

TEST(ImageCompressorSearchTest, stopsBeforeTheNextTrialOnceCancelled)
{
    FakeTrial fake;
    const CancelToken cancel;
    const ImageCompressor::Trial cancelling = [&](double quality) {
        // Two trials are recorded by now, so this cancels during the third. That trial still
        // finishes and is counted; the search notices the token before the fourth.
        if (fake.qualities.size() == 2)
            cancel.cancel();
        return fake.trial()(quality);
    };
    EXPECT_THROW(ImageCompressor::search(cancelling, 500, {}, cancel), Cancelled);
    EXPECT_EQ(fake.qualities.size(), 3);
}

// Supplies the photo that the compress() tests read from disk.
class ImageCompressorTest : public TestSandbox {
protected:
    /// A noisy photo that does not compress to nothing, tagged like a phone's.
    QString photo(const QString &name, const Tags &tags)
    {
        // The pixels are stored turned to suit the orientation tag, so the picture is upright only
        // once the tag is applied. Without a tag, 1 stands for no turn.
        QImage image = storedFor(uprightPicture(QSize(320, 240)), tags.orientation.value_or(1));
        // A fixed seed gives the same noise, and so the same pixels, on every run. The
        // multiplication below wraps at 32 bits, which is well defined for unsigned values.
        quint32 seed = 11;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                seed = seed * 1664525u + 1013904223u;
                const QColor c = image.pixelColor(x, y);
                // The top four bits give 0 to 15, so n runs from -8 to 7 and shifts each channel
                // by -24 to 21. The clamp keeps the sums within what QColor accepts.
                const int n = int(seed >> 28) - 8;
                image.setPixelColor(x, y, QColor(std::clamp(c.red() + n * 3, 0, 255), std::clamp(c.green() + n * 3, 0, 255),
                                                 std::clamp(c.blue() + n * 3, 0, 255)));
            }
        const QString file = path(name);
        // An empty path tells the caller that the photo could not be written or tagged.
        if (!writeImage(image, file, "jpeg", 100) || !tag(file, tags))
            return {};
        return file;
    }
};

// One output format, with the output's file name and whether location data is to be removed.
struct TargetCase {
    ImageFormat format;
    const char *name;
    bool strip;
};

class ImageCompressorFormatTest : public ImageCompressorTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(ImageCompressorFormatTest, meetsAReachableTarget)
{
    const TargetCase c = GetParam();
    const QString source = photo(QStringLiteral("photo.jpg"), Tags{.orientation = 6, .gps = true, .xmpGps = true,
                                                                   .cameraModel = QStringLiteral("Phone")});
    const qint64 sourceSize = QFileInfo(source).size();
    // A quarter of the source is small enough to need the search, yet still within reach of each
    // format here.
    const qint64 target = sourceSize / 4;
    const QString out = path(QString::fromLatin1(c.name));
    ProgressLog log;
    const qint64 written = ImageCompressor::compress(QUrl::fromLocalFile(source), QUrl::fromLocalFile(out), c.format,
                                                     target, c.strip, log.sink(), CancelToken::none());
    EXPECT_EQ(written, QFileInfo(out).size());
    EXPECT_LE(written, target);
    EXPECT_GT(written, 0);
    ASSERT_FALSE(log.values.isEmpty());
    EXPECT_DOUBLE_EQ(log.values.first(), 0.15);
    EXPECT_DOUBLE_EQ(log.values.last(), 1.0);

    if (c.format == ImageFormat::webp) {
        // WebP: the upright pixels, no metadata at all.
        const QJsonObject stream = ExternalTools::ffprobe(out).value(QStringLiteral("streams")).toArray().at(0).toObject();
        EXPECT_EQ(stream.value(QStringLiteral("codec_name")).toString(), QStringLiteral("webp"));
        // Orientation 6 means the source is stored on its side, as 240 × 320. The WebP carries no
        // tag to turn it, so its own pixels have to be upright.
        EXPECT_EQ(stream.value(QStringLiteral("width")).toInt(), 320);
        EXPECT_EQ(stream.value(QStringLiteral("height")).toInt(), 240);
        EXPECT_TRUE(exivTags(out).isEmpty());
    } else {
        EXPECT_EQ(ImageFile::detectType(out), c.format == ImageFormat::jpeg ? ImageType::jpeg : ImageType::heic);
        // JPEG and HEIC keep the tag and the camera model even when stripping; only the location
        // depends on the flag.
        EXPECT_EQ(exivValue(out, QStringLiteral("Exif.Image.Orientation")), QStringLiteral("6"));
        EXPECT_EQ(exivValue(out, QStringLiteral("Exif.Image.Model")), QStringLiteral("Phone"));
        EXPECT_EQ(hasAnyLocation(out), !c.strip);
    }
    EXPECT_TRUE(isUprightPicture(ImageFile::readUpright(out)));
}

INSTANTIATE_TEST_SUITE_P(Formats, ImageCompressorFormatTest,
                         ::testing::Values(TargetCase{ImageFormat::jpeg, "keep.jpg", false},
                                           TargetCase{ImageFormat::jpeg, "strip.jpg", true},
                                           TargetCase{ImageFormat::heic, "strip.heic", true},
                                           TargetCase{ImageFormat::webp, "out.webp", false}),
                         [](const auto &info) {
                             // Test names may not contain a dot, so "keep.jpg" becomes "keep_jpg".
                             // The file names therefore have to differ between cases.
                             return QString::fromLatin1(info.param.name).replace(QLatin1Char('.'), QLatin1Char('_')).toStdString();
                         });

// A target of 200 bytes is out of reach. That is not an error: the smallest encoding is written
// and its true size returned.
TEST_F(ImageCompressorTest, unreachableTargetWritesTheSmallestAndSucceeds)
{
    const QString source = photo(QStringLiteral("photo.jpg"), {});
    const QString out = path(QStringLiteral("tiny.jpg"));
    ProgressLog log;
    const qint64 written =
        ImageCompressor::compress(QUrl::fromLocalFile(source), QUrl::fromLocalFile(out), ImageFormat::jpeg, 200, false, log.sink(), CancelToken::none());
    EXPECT_GT(written, 200);
    EXPECT_EQ(written, QFileInfo(out).size());
    // Eight trials of a full search and the final 1.0 after writing.
    EXPECT_EQ(log.values.size(), 9);
    EXPECT_TRUE(isUprightPicture(ImageFile::readUpright(out)));
}

// The target is capped at the source's size. Otherwise a full-quality encoding larger than the
// source would fit ten times that size and be accepted.
TEST_F(ImageCompressorTest, neverAimsAboveTheSourceSize)
{
    const QString source = photo(QStringLiteral("photo.jpg"), {});
    const qint64 sourceSize = QFileInfo(source).size();
    const QString out = path(QStringLiteral("same.jpg"));
    const qint64 written = ImageCompressor::compress(QUrl::fromLocalFile(source), QUrl::fromLocalFile(out),
                                                     ImageFormat::jpeg, sourceSize * 10, false, {}, CancelToken::none());
    EXPECT_LE(written, sourceSize);
}

TEST_F(ImageCompressorTest, errorsHaveTheirSentences)
{
    const QString source = photo(QStringLiteral("photo.jpg"), {});
    // Returns the sentence of the error that compress() throws. All attempts aim at the same
    // output, so the single check at the end covers each of them.
    auto compress = [&](const QString &from, ImageFormat format) {
        return ImageToolTestSupport::toolErrorOf([&] {
            ImageCompressor::compress(QUrl::fromLocalFile(from), QUrl::fromLocalFile(path(QStringLiteral("o"))), format,
                                      1000, false, {}, CancelToken::none());
        });
    };
    // The file is missing too, so getting this sentence shows that the format is refused before
    // the source is read.
    EXPECT_EQ(compress(path(QStringLiteral("missing.jpg")), ImageFormat::png),
              QStringLiteral("PNG can't be compressed to a target size."));
    EXPECT_EQ(compress(path(QStringLiteral("missing.jpg")), ImageFormat::jpeg),
              QStringLiteral("Pellovane couldn't read this image."));
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The first third keeps the start of the JPEG but not all of its picture data. Such a file has
    // to be refused, not compressed as a partial picture, whatever the output format.
    const QString cut = writeFile(QStringLiteral("cut.jpg"), bytes.left(bytes.size() / 3));
    for (ImageFormat format : {ImageFormat::jpeg, ImageFormat::heic, ImageFormat::webp})
        EXPECT_EQ(compress(cut, format), QStringLiteral("Pellovane couldn't read this image."));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("o"))));
}

} // namespace
