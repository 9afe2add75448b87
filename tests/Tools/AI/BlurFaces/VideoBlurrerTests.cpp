#include "Tools/AI/BlurFaces/VideoBlurrer.h"

#include "Tools/AI/BlurFaces/FaceBlurProcessor.h"
#include "Tools/AI/BlurFaces/RegionDetectors.h"

#include "Platform/Core/CancelToken.h"
#include "Platform/Vision/BlazeFaceDetector.h"
#include "Platform/Vision/VisionModelFiles.h"
#include "Support/ExportFixtures.h"
#include "Support/MediaFixtures.h"
#include "Support/MediaReadings.h"
#include "Support/Measurements.h"
#include "Support/ExternalTools.h"
#include "Support/TestSandbox.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

/// Finds one upper body at the top left and one "plate" in the lower left quarter of every picture it reads
/// and counts its calls; can fire a token when it has been asked for faces a given number of times.
struct CallCounts {
    std::atomic<int> faces{0};
    std::atomic<int> bodies{0};
    std::atomic<int> plates{0};
};

class CountingDetectors final : public RegionDetectors {
public:
    CountingDetectors(CallCounts &counts, const CancelToken *cancelAt = nullptr, int cancelAfter = 0)
        : m_counts(counts), m_cancel(cancelAt), m_cancelAfter(cancelAfter)
    {
    }
    QList<QRectF> faces(const QImage &) override
    {
        if (++m_counts.faces == m_cancelAfter && m_cancel)
            m_cancel->cancel();
        return {};
    }
    QList<QRectF> upperBodies(const QImage &) override
    {
        ++m_counts.bodies;
        return {QRectF(0.05, 0.4, 0.3, 0.5)};
    }
    QList<TextLine> plateTexts(const QImage &) override
    {
        ++m_counts.plates;
        return {TextLine{QStringLiteral("AB 123"), QRectF(0.1, 0.1, 0.3, 0.3)}};
    }

private:
    CallCounts &m_counts;
    const CancelToken *m_cancel;
    int m_cancelAfter;
};

class VideoBlurrerTests : public TestSandbox {};

// 2 s at 25 fps: faces are searched on all 50 frames, bodies on frames 0, 3, …, 48 and plates read on frames
// 0, 6, …, 48, each held between.
TEST_F(VideoBlurrerTests, searchesBodiesAndPlatesOnSomeFramesAndHoldsTheirBoxes)
{
    const QString source = MediaFixtures::h264WithAudio();
    const QString output = path(QStringLiteral("out/clip.mp4"));
    QDir().mkpath(QFileInfo(output).path());
    CallCounts counts;
    VideoBlurrer::blur(source, output, BlurFacesOptions{}, [](double) {}, CancelToken::none(),
                       [&](const BlurFacesOptions &) { return std::make_unique<CountingDetectors>(counts); });
    EXPECT_EQ(counts.faces.load(), 50);
    EXPECT_EQ(counts.bodies.load(), (50 + VideoBlurrer::bodyFrameInterval - 1) / VideoBlurrer::bodyFrameInterval);
    EXPECT_EQ(counts.plates.load(), 9);
    // Frame 5 (0.2 s) was searched for neither, yet its head and plate regions are blurred and the rest is not.
    const QImage before = MediaReadings::decodedFrame(source, 0.21);
    const QImage after = MediaReadings::decodedFrame(output, 0.21);
    ASSERT_EQ(after.size(), QSize(160, 120));
    const QRect plate(20, 72, 40, 30); // bottom-up (0.1, 0.1, 0.3, 0.3) of 160 × 120, inside the padding
    const QRect head(19, 12, 26, 18);  // the top 30 % of the body, 55 % of its width, centred
    const QRect away(100, 0, 60, 60);
    EXPECT_GT(Measurements::meanDifference(before.copy(plate), after.copy(plate)), 8.0);
    EXPECT_GT(Measurements::meanDifference(before.copy(head), after.copy(head)), 8.0);
    EXPECT_LT(Measurements::meanDifference(before.copy(away), after.copy(away)), 4.0);
}

TEST_F(VideoBlurrerTests, aCancelledRunLeavesNothingBehind)
{
    const QString folder = path(QStringLiteral("out"));
    QDir().mkpath(folder);
    CancelToken cancel;
    CallCounts counts;
    EXPECT_THROW(VideoBlurrer::blur(MediaFixtures::h264WithAudio(), QDir(folder).filePath(QStringLiteral("c.mp4")),
                                    BlurFacesOptions{}, [](double) {}, cancel,
                                    [&](const BlurFacesOptions &) {
                                        return std::make_unique<CountingDetectors>(counts, &cancel, 10);
                                    }),
                 Cancelled);
    EXPECT_LT(counts.faces.load(), 50);
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

/// A clip to blur: its frame rate, how many frames, whether it has sound, and its file with the ffmpeg
/// options that encode it.
struct LengthCase {
    const char *name;
    const char *rate;
    int frames;
    bool sound;
    const char *fileName = "in.mp4";
    const char *encoding = "-c:v libx264 -pix_fmt yuv420p -c:a aac";
};

class VideoBlurrerLengths : public TestSandbox, public ::testing::WithParamInterface<LengthCase> {};

// The blurred movie has every frame of its source, the last one included, and the source's length.
TEST_P(VideoBlurrerLengths, theOutputHasEveryFrameAndTheWholeLength)
{
    const LengthCase &clip = GetParam();
    const QString source = path(QString::fromLatin1(clip.fileName));
    QStringList arguments{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                          QStringLiteral("testsrc2=s=160x120:r=%1").arg(QLatin1String(clip.rate))};
    if (clip.sound)
        arguments << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
                  << QStringLiteral("sine=frequency=440:sample_rate=48000:duration=3") << QStringLiteral("-shortest");
    arguments << QStringLiteral("-frames:v") << QString::number(clip.frames)
              << QString::fromLatin1(clip.encoding).split(QLatin1Char(' ')) << source;
    ASSERT_TRUE(ExternalTools::ffmpeg(arguments));
    ASSERT_EQ(ExportFixtures::shownFrameCount(source), clip.frames);
    const double length = ExportFixtures::streamDuration(source, QStringLiteral("video"));

    const QString output = path(QStringLiteral("out/blurred.mp4"));
    QDir().mkpath(QFileInfo(output).path());
    CallCounts counts;
    VideoBlurrer::blur(source, output, BlurFacesOptions{}, [](double) {}, CancelToken::none(),
                       [&](const BlurFacesOptions &) { return std::make_unique<CountingDetectors>(counts); });
    EXPECT_EQ(counts.faces.load(), clip.frames);
    EXPECT_EQ(ExportFixtures::shownFrameCount(output), clip.frames);
    EXPECT_NEAR(ExportFixtures::streamDuration(output, QStringLiteral("video")), length, 1e-3);
    EXPECT_EQ(ExportFixtures::streamCount(output, QStringLiteral("audio")), clip.sound ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Clips, VideoBlurrerLengths,
                         ::testing::Values(LengthCase{"25fps25frames", "25", 25, false},
                                           LengthCase{"30fps21framesWithSound", "30", 21, true},
                                           LengthCase{"24fps36frames", "24", 36, false},
                                           LengthCase{"ntsc20framesWithSound", "30000/1001", 20, true},
                                           // AVI has no presentation times: the last of its reordered
                                           // pictures is decoded without one.
                                           LengthCase{"reorderedAviWithAc3", "24000/1001", 24, true, "in.avi",
                                                      "-c:v mpeg4 -bf 2 -vtag XVID -c:a ac3"}),
                         [](const auto &info) { return std::string(info.param.name); });

/// The magenta square of a picture as a normalised bottom-up box; nothing when there is none.
QList<QRectF> magentaSquare(const QImage &image)
{
    QRect found;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) > 180 && qGreen(p) < 90 && qBlue(p) > 180)
                found |= QRect(x, y, 1, 1);
        }
    }
    if (found.isNull())
        return {};
    const QRectF box = FaceBlurGeometry::bottomUp(found, image.height());
    return {QRectF(box.x() / image.width(), box.y() / image.height(), box.width() / image.width(),
                   box.height() / image.height())};
}

/// Finds the magenta square of `movingSquare` as a face, taking longer on some frames than on others, so
/// that the workers finish frames out of order.
class SquareFinder final : public RegionDetectors {
public:
    QList<QRectF> faces(const QImage &image) override
    {
        const QList<QRectF> found = magentaSquare(image);
        if (!found.isEmpty())
            std::this_thread::sleep_for(std::chrono::milliseconds(int(found.front().x() * image.width()) * 7 % 23));
        return found;
    }
    QList<QRectF> upperBodies(const QImage &) override { return {}; }
    QList<TextLine> plateTexts(const QImage &) override { return {}; }
};

// Frames are searched on several workers at once; each frame must still be blurred where its own square is,
// not where a neighbour's is. The square moves 20 pixels a frame over grey grain.
TEST_F(VideoBlurrerTests, eachFrameIsBlurredWhereItsOwnFaceIs)
{
    const QString source = path(QStringLiteral("square.mp4"));
    ASSERT_TRUE(ExternalTools::ffmpeg(
        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("nullsrc=s=480x120:r=25:d=0.8,geq=lum='128+60*sin(X*0.3)*cos(Y*0.35)':cb=128:cr=128,"
                        "format=yuv444p"),
         QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("color=c=0xFF00FF:s=30x30:r=25:d=0.8"), QStringLiteral("-filter_complex"),
         QStringLiteral("[0:v][1:v]overlay=x='10+500*t':y=45:shortest=1"), QStringLiteral("-c:v"),
         QStringLiteral("libx264"), QStringLiteral("-crf"), QStringLiteral("12"), QStringLiteral("-pix_fmt"),
         QStringLiteral("yuv444p"), source}));
    const QString output = path(QStringLiteral("out/square.mp4"));
    QDir().mkpath(QFileInfo(output).path());
    BlurFacesOptions facesOnly;
    facesOnly.blurPlates = false;
    VideoBlurrer::blur(source, output, facesOnly, [](double) {}, CancelToken::none(),
                       [](const BlurFacesOptions &) { return std::make_unique<SquareFinder>(); });

    for (const int frame : {2, 7, 11, 16}) {
        const double at = (frame + 0.5) / 25;
        const QImage before = MediaReadings::decodedFrame(source, at);
        const QImage after = MediaReadings::decodedFrame(output, at);
        ASSERT_EQ(after.size(), QSize(480, 120));
        const int left = 10 + 20 * frame;
        const QRect square(left, 45, 30, 30);
        const QRect ahead(left + 30 + 12, 45, 25, 30); // where the next frames' squares lie, past the padding
        const QRect behind(left - 12 - 25, 45, 25, 30);
        EXPECT_GT(Measurements::meanDifference(before.copy(square.adjusted(-6, 0, 6, 0)),
                                               after.copy(square.adjusted(-6, 0, 6, 0))),
                  8.0)
            << "frame " << frame << " not blurred at its square";
        EXPECT_LT(Measurements::meanDifference(before.copy(ahead), after.copy(ahead)), 3.0) << "frame " << frame;
        EXPECT_LT(Measurements::meanDifference(before.copy(behind), after.copy(behind)), 3.0) << "frame " << frame;
    }
}

/// Every frame of `video` as a picture, extracted by ffmpeg into `folder`.
QList<QImage> framesOf(const QString &video, const QString &folder)
{
    QDir().mkpath(folder);
    if (!ExternalTools::ffmpeg({QStringLiteral("-i"), video, QDir(folder).filePath(QStringLiteral("%03d.png"))}))
        return {};
    QList<QImage> frames;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name))
        frames << QImage(QDir(folder).filePath(name));
    return frames;
}

/// How sharp `region` of `picture` is: the mean magnitude of the Laplacian of its grey levels.
double sharpness(const QImage &picture, const QRect &region)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    const QRect inside = region.intersected(grey.rect().adjusted(1, 1, -1, -1));
    double sum = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const uchar *above = grey.constScanLine(y - 1);
        const uchar *row = grey.constScanLine(y);
        const uchar *below = grey.constScanLine(y + 1);
        for (int x = inside.left(); x <= inside.right(); ++x)
            sum += std::abs(4 * row[x] - row[x - 1] - row[x + 1] - above[x] - below[x]);
    }
    return inside.isEmpty() ? 0 : sum / (double(inside.width()) * inside.height());
}

/// Sees the magenta square of a clip only at a close look, as a small face is seen: the quick look finds
/// nothing. Counts its close looks.
class SmallSquareFinder final : public RegionDetectors {
public:
    explicit SmallSquareFinder(std::atomic<int> &closeLooks) : m_closeLooks(closeLooks) {}
    QList<QRectF> faces(const QImage &image) override { return magentaSquare(image); }
    QList<QRectF> quickFaces(const QImage &) override { return {}; }
    QList<QRectF> smallFaces(const QImage &image) override
    {
        ++m_closeLooks;
        return faces(image);
    }
    QList<QRectF> upperBodies(const QImage &) override { return {}; }
    QList<TextLine> plateTexts(const QImage &) override { return {}; }

private:
    std::atomic<int> &m_closeLooks;
};

// A face only a close look sees is looked for on some frames; it moves 9 pixels a frame (faster than its
// held box grows), yet stays hidden on every frame between the looks, and the far side of the picture,
// where nothing is, stays sharp.
TEST_F(VideoBlurrerTests, aSmallFaceSeenOnSomeFramesStaysHiddenOnEveryFrame)
{
    const QString source = path(QStringLiteral("small.mp4"));
    ASSERT_TRUE(ExternalTools::ffmpeg(
        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("nullsrc=s=480x120:r=25:d=1,geq=lum='128+60*sin(X*0.9)*cos(Y*1.1)':cb=128:cr=128,"
                        "format=yuv444p"),
         QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("color=c=0xFF00FF:s=24x24:r=25:d=1"), QStringLiteral("-filter_complex"),
         QStringLiteral("[0:v][1:v]overlay=x='10+225*t':y=48:shortest=1"), QStringLiteral("-c:v"),
         QStringLiteral("libx264"), QStringLiteral("-crf"), QStringLiteral("12"), QStringLiteral("-pix_fmt"),
         QStringLiteral("yuv444p"), source}));
    const QString output = path(QStringLiteral("out/small.mp4"));
    QDir().mkpath(QFileInfo(output).path());
    BlurFacesOptions facesOnly;
    facesOnly.blurPlates = false;
    std::atomic<int> closeLooks{0};
    VideoBlurrer::blur(source, output, facesOnly, [](double) {}, CancelToken::none(),
                       [&](const BlurFacesOptions &) { return std::make_unique<SmallSquareFinder>(closeLooks); });

    const QList<QImage> before = framesOf(source, path(QStringLiteral("before")));
    const QList<QImage> after = framesOf(output, path(QStringLiteral("after")));
    const int frames = int(before.size());
    ASSERT_GE(frames, 24);
    EXPECT_EQ(closeLooks.load(), (frames + VideoBlurrer::closeSearchInterval - 1) / VideoBlurrer::closeSearchInterval);
    ASSERT_EQ(after.size(), frames);
    const QRect nothing(380, 0, 100, 120); // past where the square ever goes
    for (int frame = 0; frame < int(after.size()); ++frame) {
        // The square's own edges are sharp against the pattern; its inside is flat. Measured with a margin.
        const QRect square = QRect(10 + 9 * frame, 48, 24, 24).adjusted(-4, -4, 4, 4);
        const double sharp = sharpness(before[frame], square);
        EXPECT_LT(sharpness(after[frame], square), 0.5 * sharp) << "frame " << frame << " shows the face";
        EXPECT_GT(sharpness(after[frame], nothing), 0.8 * sharpness(before[frame], nothing)) << "frame " << frame;
    }
}

// With this computer's face models: the footballer's face (36 pixels, small in a 720p frame, so seen only by
// the close looks) crosses the picture at 8 pixels a frame and is hidden on every frame; the corner it never
// reaches stays sharp.
TEST_F(VideoBlurrerTests, aMovingSmallFaceIsHiddenOnEveryFrameWithTheFaceModels)
{
    const QString photo = QStringLiteral("/usr/share/doc/opencv-doc/examples/data/messi5.jpg");
    if (!VisionModelFiles().faceModels() || !BlazeFaceDetector::isSupported())
        GTEST_SKIP() << "no face models or ONNX Runtime in this build (scripts/fetch-vision-models)";
    if (!QFileInfo::exists(photo))
        GTEST_SKIP() << "Debian's opencv-doc package (the sample face photo) is not installed";
    const QString source = path(QStringLiteral("walk.mp4"));
    ASSERT_TRUE(ExternalTools::ffmpeg(
        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("nullsrc=s=1280x720:r=30:d=0.7,geq=lum='128+50*sin(X*0.5)*cos(Y*0.6)':cb=128:cr=128"),
         QStringLiteral("-loop"), QStringLiteral("1"),
         QStringLiteral("-framerate"), QStringLiteral("30"), QStringLiteral("-i"), photo,
         QStringLiteral("-filter_complex"), QStringLiteral("[0:v][1:v]overlay=x='40+240*t':y=150:shortest=1"),
         QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-crf"), QStringLiteral("12"),
         QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), source}));
    const QString output = path(QStringLiteral("out/walk.mp4"));
    QDir().mkpath(QFileInfo(output).path());
    BlurFacesOptions facesOnly;
    facesOnly.blurPlates = false;
    VideoBlurrer::blur(source, output, facesOnly, [](double) {}, CancelToken::none());

    const QList<QImage> before = framesOf(source, path(QStringLiteral("before")));
    const QList<QImage> after = framesOf(output, path(QStringLiteral("after")));
    ASSERT_GE(before.size(), 20); // four close looks: frames 0, 6, 12 and 18
    ASSERT_EQ(after.size(), before.size());
    const QRect corner(1080, 520, 200, 200);
    for (int frame = 0; frame < int(after.size()); ++frame) {
        const QRect face(40 + 8 * frame + 222, 150 + 95, 36, 36); // where it lies in the photo: (222, 95)
        EXPECT_LT(sharpness(after[frame], face), 0.5 * sharpness(before[frame], face))
            << "frame " << frame << " shows the face";
        EXPECT_GT(sharpness(after[frame], corner), 0.8 * sharpness(before[frame], corner)) << "frame " << frame;
    }
}

TEST(RegionDetectorsOnThisComputer, findAPlateOnACar)
{
    QImage street(900, 500, QImage::Format_RGB32);
    street.fill(QColor(70, 80, 90));
    QPainter painter(&street);
    painter.fillRect(QRect(200, 180, 500, 220), QColor(150, 30, 30)); // the car's back
    const QRect plate(330, 300, 240, 64);
    painter.fillRect(plate, Qt::white);
    painter.setPen(QPen(Qt::black, 3));
    painter.drawRect(plate.adjusted(2, 2, -2, -2));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(44);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(plate, Qt::AlignCenter, QStringLiteral("KX 4821"));
    painter.end();

    BlurFacesOptions platesOnly;
    platesOnly.blurFaces = false;
    VisionRegionDetectors detectors(platesOnly);
    const QList<QRectF> regions = FaceBlurProcessor::detectRegions(street, platesOnly, detectors, true);
    ASSERT_FALSE(regions.isEmpty());
    const QRectF plateBottomUp(330, 500 - 300 - 64, 240, 64);
    EXPECT_TRUE(std::any_of(regions.cbegin(), regions.cend(),
                            [&](const QRectF &r) { return r.contains(plateBottomUp.center()); }));
}

} // namespace
