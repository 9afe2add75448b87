#include "Tools/AI/BlurFaces/VideoBlurrer.h"

#include "Tools/AI/BlurFaces/FaceBlurProcessor.h"
#include "Tools/AI/BlurFaces/RegionDetectors.h"

#include "Platform/Core/CancelToken.h"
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

/// Finds the magenta square of `movingSquare` as a face, taking longer on some frames than on others, so
/// that the workers finish frames out of order.
class SquareFinder final : public RegionDetectors {
public:
    QList<QRectF> faces(const QImage &image) override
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
        std::this_thread::sleep_for(std::chrono::milliseconds(found.x() * 7 % 23));
        const QRectF box = FaceBlurGeometry::bottomUp(found, image.height());
        return {QRectF(box.x() / image.width(), box.y() / image.height(), box.width() / image.width(),
                       box.height() / image.height())};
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
