/*
 * Exercises thumbnail lookup at two levels. The cache tests ask for an image by URL and size, wait
 * on the returned future, then look the picture up again without loading. The tests of the
 * synchronous thumbnailer call it directly on fixtures for video, photos, PDFs and damaged files.
 * A last group writes a PNG with a forged header to check that oversized pictures are turned away
 * before decoding.
 */
#include "Util/ThumbnailCache.h"
#include "Util/Thumbnailer.h"

#include "Platform/Core/CancelToken.h"

#include "Support/ImageFixtures.h"
#include "Support/MediaFixtures.h"
#include "Support/PdfFixtures.h"
#include "Support/TestSandbox.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTest>
#include <QtEndian>
#include <QThreadPool>

#include <cmath>

namespace {

// Keeps the event loop running for up to 60 seconds while the future completes. EXPECT is used
// because ASSERT cannot return from a function that has a result. After a timeout the test is
// marked failed, but result() still blocks until there is a value.
template <typename T>
T waitFor(QFuture<T> future)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 60'000));
    return future.result();
}

// The pool is declared before the cache that is constructed from it, so it is created first and
// destroyed last.
class ThumbnailCacheTest : public TestSandbox {
protected:
    QThreadPool pool;
    ThumbnailCache cache{pool};
};

} // namespace

TEST(ThumbnailCacheKeys, BucketsAndKeys)
{
    // A boundary belongs to the bucket above it: 79.99 still gives 64, while 80 gives 320 and 400
    // gives 1200. NaN, which compares false with any number, has to land in the largest bucket.
    const QList<std::pair<double, int>> cases{{10, 64},   {79, 64},    {79.99, 64}, {80, 320},      {100, 320},
                                              {399, 320}, {399.9, 320}, {400, 1200}, {5000, 1200}, {NAN, 1200}};
    for (const auto &[size, bucket] : cases)
        EXPECT_EQ(ThumbnailCache::bucket(size), bucket) << size;
    const QUrl url = QUrl::fromLocalFile(QStringLiteral("/tmp/My Clip.mov"));
    // The key starts with the bucket, not the requested size, so 100 becomes 320. The space stays
    // percent-encoded.
    EXPECT_EQ(ThumbnailCache::key(url, 100), QStringLiteral("320|file:///tmp/My%20Clip.mov"));
    QThreadPool pool;
    EXPECT_FALSE(ThumbnailCache(pool).cached(std::nullopt, 100).has_value());
}

TEST_F(ThumbnailCacheTest, OneThumbnailServesItsWholeBucket)
{
    const QUrl url = QUrl::fromLocalFile(MediaFixtures::h264Silent());
    EXPECT_FALSE(cache.cached(url, 80).has_value());
    const std::optional<QImage> first = waitFor(cache.image(url, 50)); // 100 px box
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->size(), QSize(100, 75));
    // The stored picture keeps the size made for the first request: 79 shares bucket 64 with 50,
    // so it gets the same 100x75 image.
    EXPECT_EQ(cache.cached(url, 79)->size(), QSize(100, 75));
    EXPECT_FALSE(cache.cached(url, 80).has_value()) << "80 points is the next bucket";

    const std::optional<QImage> second = waitFor(cache.image(url, 80));
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->size(), QSize(160, 120)) << "never enlarged past the video's own size";
    const std::optional<QImage> third = waitFor(cache.image(url, 399));
    // Copies of a QImage that share pixels have the same cacheKey, so equality shows the stored
    // image came back, not a second decode that merely looks alike.
    EXPECT_EQ(third->cacheKey(), cache.cached(url, 80)->cacheKey());
}

TEST_F(ThumbnailCacheTest, MissingFilesAndAudioHaveNoThumbnailAndNothingIsStored)
{
    const QUrl missing = QUrl::fromLocalFile(path(QStringLiteral("gone.mp4")));
    const QFuture<std::optional<QImage>> future = cache.image(missing, 100);
    EXPECT_TRUE(future.isFinished()) << "answered at once, without any work";
    EXPECT_FALSE(future.result().has_value());

    const QUrl audio = QUrl::fromLocalFile(MediaFixtures::sineWav());
    EXPECT_FALSE(waitFor(cache.image(audio, 100)).has_value());
    // A failed load leaves no entry behind, so a lookup afterwards is still empty.
    EXPECT_FALSE(cache.cached(audio, 100).has_value());
}

// Needs no pool or cache, because the thumbnailer returns its result directly to the caller.
class ThumbnailerTest : public TestSandbox {};

TEST_F(ThumbnailerTest, VideosShowARealPictureUpright)
{
    const std::optional<QImage> rotated = Thumbnailer::thumbnail(MediaFixtures::rotated90(), 200, CancelToken::none());
    ASSERT_TRUE(rotated.has_value());
    EXPECT_EQ(rotated->size(), QSize(120, 160));

    const std::optional<QImage> opening = Thumbnailer::thumbnail(MediaFixtures::blackOpening(), 200, CancelToken::none());
    ASSERT_TRUE(opening.has_value());
    EXPECT_FALSE(Thumbnailer::isNearlyBlack(*opening)) << "a later picture is taken over the black first second";

    // Cancellation is reported by an exception, which keeps it distinct from the empty optional
    // that means no picture could be made.
    CancelToken token;
    token.cancel();
    EXPECT_THROW(Thumbnailer::thumbnail(MediaFixtures::h264Silent(), 100, token), Cancelled);
}

TEST_F(ThumbnailerTest, ImagesAreTurnedUprightAndPdfsShowTheirFirstPage)
{
    const QString photo = ImageFixtures::makeJpeg(path(QStringLiteral("photo.jpg")), ImageFixtures::Tags{6},
                                                  QSize(120, 160));
    const std::optional<QImage> picture = Thumbnailer::thumbnail(photo, 80, CancelToken::none());
    ASSERT_TRUE(picture.has_value());
    // The longer side is fitted to 80, so 120x160 is halved to 60x80.
    EXPECT_EQ(picture->size(), QSize(60, 80));
    EXPECT_TRUE(ImageFixtures::isUprightPicture(*picture));

    const QString pdf = path(QStringLiteral("doc.pdf"));
    ASSERT_TRUE(PdfFixtures::writePdf(pdf, 2, QSizeF(200, 100), Qt::red));
    const std::optional<QImage> page = Thumbnailer::thumbnail(pdf, 100, CancelToken::none());
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->width(), 100);
    EXPECT_EQ(page->height(), 50);
    // The 200x100 page is scaled to 100x50, which makes (50, 25) its centre, well away from the
    // edges. The loose colour bounds leave room for small rendering differences.
    const QColor middle = page->pixelColor(50, 25);
    EXPECT_GT(middle.red(), 200);
    EXPECT_LT(middle.green(), 60);

    // The suffix promises a video, PDF or photo that the content does not deliver. Each must give
    // an empty result; an exception would fail the test.
    EXPECT_FALSE(Thumbnailer::thumbnail(MediaFixtures::notMedia(root(), "bad.mp4"), 100, CancelToken::none()));
    EXPECT_FALSE(Thumbnailer::thumbnail(MediaFixtures::notMedia(root(), "bad.pdf"), 100, CancelToken::none()));
    EXPECT_FALSE(Thumbnailer::thumbnail(MediaFixtures::emptyFile(root(), "bad.jpg"), 100, CancelToken::none()));
}

TEST_F(ThumbnailCacheTest, RequestsOfOneBucketShareOneDecode)
{
    const QUrl url = QUrl::fromLocalFile(MediaFixtures::h264Silent());
    // Both requests are made before either is waited for, so the second can arrive while the first
    // is still being decoded. Sizes 50 and 60 fall in the same bucket, 64.
    const QFuture<std::optional<QImage>> first = cache.image(url, 50);
    const QFuture<std::optional<QImage>> second = cache.image(url, 60);
    const std::optional<QImage> a = waitFor(first);
    const std::optional<QImage> b = waitFor(second);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->cacheKey(), b->cacheKey()) << "one decode answered both";
}

namespace {

// Computes the CRC-32 that PNG chunks carry, bit by bit without a table. The register starts as
// all ones and is inverted at the end.
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the
        // polynomial is applied only when the bit shifted out is 1.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

/// A small PNG file whose header claims `claimed` pixels (its data is a single pixel's).
QString pngClaiming(const QString &path, QSize claimed)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImage(1, 1, QImage::Format_RGB32).save(&buffer, "PNG");
    // Signature (8), IHDR length (4) and type (4), then width and height, big-endian; the CRC follows the data.
    qToBigEndian<quint32>(quint32(claimed.width()), bytes.data() + 16);
    qToBigEndian<quint32>(quint32(claimed.height()), bytes.data() + 20);
    // The checksum covers the chunk type and its 13 data bytes, offsets 12 to 28, so it is stored
    // at 29. It must be computed after both sizes are written, or it would not match the header.
    qToBigEndian<quint32>(crc32(bytes.mid(12, 17)), bytes.data() + 29);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    return path;
}

} // namespace

TEST(ThumbnailerLimits, PicturesAboveTheLimitsAreRefused)
{
    // Side and area are limited separately. 16385x10 is small but has too long a side, while
    // 15000x15000 has permitted sides but 225,000,000 pixels. 14142x14142, at 199,996,164 pixels,
    // still passes, and so does an empty size.
    const QList<std::pair<QSize, bool>> cases{{{16384, 12000}, false}, {{16385, 10}, true},   {{10, 16385}, true},
                                              {{15000, 15000}, true},  {{14142, 14142}, false}, {{0, 0}, false}};
    for (const auto &[size, refused] : cases)
        EXPECT_EQ(Thumbnailer::isTooLarge(size), refused) << size.width() << "x" << size.height();
}

TEST_F(ThumbnailerTest, APictureClaimingAHugeSizeIsRefusedUnreadWithAReason)
{
    const QString wide = pngClaiming(path(QStringLiteral("wide.png")), QSize(20000, 100));
    ASSERT_EQ(QImageReader(wide).size(), QSize(20000, 100)) << "the fixture's header must claim the size";
    QStringList warnings;
    // A Qt message handler is a plain function pointer, so the lambda cannot capture the list and
    // reaches it through this static pointer.
    static QStringList *sink = nullptr;
    sink = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type == QtWarningMsg)
            *sink << text;
    });
    const std::optional<QImage> thumbnail = Thumbnailer::thumbnail(wide, 100, CancelToken::none());
    // The handler is process-wide and writes to a local list, so the previous one is restored
    // before any ASSERT can leave the test early.
    qInstallMessageHandler(previous);
    EXPECT_FALSE(thumbnail.has_value());
    ASSERT_EQ(warnings.size(), 1) << warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(warnings.first().contains(QStringLiteral("20000×100"))) << warnings.first().toStdString();
    EXPECT_TRUE(warnings.first().contains(QStringLiteral("wide.png")));
}
