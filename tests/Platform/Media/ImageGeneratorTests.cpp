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
