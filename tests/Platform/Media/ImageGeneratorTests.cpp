#include "Platform/Core/CancelToken.h"
#include "Platform/Media/ImageGenerator.h"
#include "Platform/Media/MediaError.h"

#include "Support/ExternalTools.h"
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
