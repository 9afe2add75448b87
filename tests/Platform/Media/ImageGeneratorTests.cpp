#include "Platform/Core/CancelToken.h"
#include "Platform/Media/ImageGenerator.h"
#include "Platform/Media/MediaError.h"

#include "Support/ExternalTools.h"
#include "Support/FrameCounter.h"
#include "Support/Measurements.h"
#include "Support/MediaFixtures.h"
#include "Support/TestSandbox.h"

#include <QImage>

#include <cmath>

namespace {

using Measurements::meanDifference;

class ImageGeneratorTest : public TestSandbox {};

} // namespace

TEST_F(ImageGeneratorTest, TurnsPicturesTheWayTheFfmpegProgramShowsThem)
{
    const QString clip = MediaFixtures::rotated90();
    const QString shown = path(QStringLiteral("shown.png"));
    ASSERT_TRUE(ExternalTools::ffmpeg({"-i", clip, "-frames:v", "1", shown})); // applies the display matrix
    const QImage theirs(shown);
    ASSERT_EQ(theirs.size(), QSize(120, 160));

    ImageGenerator generator(clip, CancelToken::none());
    const QImage ours = generator.imageAt(0);
    ASSERT_EQ(ours.size(), QSize(120, 160));
    EXPECT_LT(meanDifference(ours, theirs), 3.0);
    // Turned the other way round it would differ clearly.
    EXPECT_GT(meanDifference(ours.transformed(QTransform().rotate(180)), theirs), 10.0);

    generator.setMaximumSize(QSize(60, 60));
    EXPECT_EQ(generator.imageAt(0.5).size(), QSize(45, 60));
    EXPECT_EQ(generator.imageAt(99).size(), QSize(45, 60)) << "past the end gives the last picture";
}

TEST_F(ImageGeneratorTest, FilesWithoutPicturesAreRefused)
{
    EXPECT_THROW(ImageGenerator(MediaFixtures::sineWav(), CancelToken::none()), MediaError);
    EXPECT_THROW(ImageGenerator(MediaFixtures::notMedia(root()), CancelToken::none()), MediaError);
}

TEST_F(ImageGeneratorTest, KeyFrameModeGivesTheKeyFrameBeforeTheTimeAsked)
{
    // Key frames exactly every second (25 frames), checked with ffprobe below.
    QStringList arguments = MediaFixtures::videoSource(4.0);
    arguments << QStringList{"-c:v", "libx264", "-g", "25", "-keyint_min", "25", "-sc_threshold", "0", "-pix_fmt", "yuv420p"};
    const QString clip = MediaFixtures::clip(QStringLiteral("keyframes-every-second.mp4"), arguments);
    const ExternalTools::Result keys = ExternalTools::runOrFail(
        QStringLiteral("ffprobe"), {"-v", "error", "-select_streams", "v", "-skip_frame", "nokey", "-show_entries",
                                    "frame=pts_time", "-of", "csv=p=0", clip});
    ASSERT_EQ(QString::fromUtf8(keys.standardOutput).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 4);

    const QString second = path(QStringLiteral("one-second.png"));
    ASSERT_TRUE(ExternalTools::ffmpeg({"-i", clip, "-ss", "1.0", "-frames:v", "1", second}));
    const QImage atOneSecond(second);
    ASSERT_FALSE(atOneSecond.isNull());

    ImageGenerator generator(clip, CancelToken::none());
    const QImage exact = generator.imageAt(1.7);
    generator.setAccuracy(ImageGenerator::Accuracy::keyFrame);
    const QImage key = generator.imageAt(1.7);
    EXPECT_LT(meanDifference(key, atOneSecond), 3.0);
    EXPECT_GT(meanDifference(exact, atOneSecond), meanDifference(key, atOneSecond) + 3.0)
        << "the exact picture at 1.7 s must differ from the key frame at 1 s for this check to mean anything";
    EXPECT_LT(meanDifference(generator.imageAt(3.2), generator.imageAt(3.0)), 1.0);
}

// A generator decodes on from one picture to the next where that is cheaper than seeking: whatever the order
// of the times, each picture must be the one a new generator (which seeks) gives, pixel for pixel.
TEST_F(ImageGeneratorTest, PicturesAskedInAnyOrderAreThoseASeekGives)
{
    // Same frame twice and inside it, exactly on the next frame, back, long gaps across a key frame, the
    // last frame, past the end twice, back to the start.
    const QList<double> times{0.5, 0.5, 0.51, 0.52, 0.3, 3.0, 10.0, 12.7, 19.99, 25.0, 25.0, 0.0};
    const QList<int> shown{12, 12, 12, 13, 7, 75, 250, 317, 499, 499, 499, 0};
    for (const int keyFrameInterval : {250, 25, 5}) {
        const QString clip = FrameCounter::barClip(keyFrameInterval);
        ImageGenerator generator(clip, CancelToken::none());
        for (qsizetype i = 0; i < times.size(); ++i) {
            const QImage picture = generator.imageAt(times[i]);
            EXPECT_EQ(FrameCounter::barsShown(picture), shown[i])
                << "key frames every " << keyFrameInterval << ", at " << times[i] << " s";
            EXPECT_EQ(picture, ImageGenerator(clip, CancelToken::none()).imageAt(times[i]))
                << "key frames every " << keyFrameInterval << ", at " << times[i] << " s";
        }
    }
}
