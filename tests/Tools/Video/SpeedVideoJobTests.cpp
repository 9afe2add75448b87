/*
 * Runs the speed job on short generated clips and measures the movie it writes with ffmpeg tools.
 * One set of cases goes through a parameterised fixture: each preset speeds up or slows down a 2 s
 * clip carrying a 440 Hz tone, and the output's stream lengths, frame rate and pitch are checked.
 * A second fixture, derived from the first, reuses its staging folder for a silent, rotated clip.
 * The job writes into that folder, which has to exist before it runs.
 */
#include "Tools/Video/Speed/SpeedVideoJob.h"

#include "Support/ExportFixtures.h"
#include "Support/MediaFixtures.h"
#include "Support/ExternalTools.h"
#include "Support/TestSandbox.h"
#include "VideoToolFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using namespace VideoToolFixtures;

struct JobCase {
    const char *name;
    SpeedPreset preset;
    double expectedSeconds;
    double expectedFrequency;
};

class SpeedVideoJobCases : public TestSandbox, public ::testing::WithParamInterface<JobCase> {
protected:
    // Creates the folder on first use; mkpath also succeeds when it is already there, so repeated
    // calls are harmless.
    QString staging()
    {
        const QString folder = path(QStringLiteral("staging"));
        QDir().mkpath(folder);
        return folder;
    }
};

TEST_P(SpeedVideoJobCases, LengthFrameRateAndPitchOfTheWrittenMovie)
{
    const QString clip = solidClip(QStringLiteral("red"), QStringLiteral("160x120"), 440, 2.0);
    const FileItem item(QUuid::createUuid(), QUrl::fromLocalFile(clip), FileKind::video, QFileInfo(clip).size());
    const JobOutput output =
        SpeedVideoJob(item, SpeedOptions{GetParam().preset, 2.0}).run(QUrl::fromLocalFile(staging()), {}, CancelToken());
    const QString written = output.url.toLocalFile();
    const double expected = GetParam().expectedSeconds;
    EXPECT_NEAR(ExportFixtures::streamDuration(written, QStringLiteral("video")), expected, 0.1);
    EXPECT_NEAR(ExportFixtures::streamDuration(written, QStringLiteral("audio")), expected, 0.1);
    EXPECT_EQ(ExternalTools::firstStream(written, QStringLiteral("video")).value(QStringLiteral("r_frame_rate")).toString(),
              QStringLiteral("25/1"));
    const std::vector<float> sound = decodedSound(written);
    // Listens to the middle 60% of the sound, away from both ends: for a 0.5 s result that is 0.1
    // s to 0.4 s. The 5% margin is 22 Hz at 440 and 88 Hz at 1760.
    EXPECT_NEAR(dominantFrequency(sound, 0.2 * expected, 0.8 * expected), GetParam().expectedFrequency,
                GetParam().expectedFrequency * 0.05);
}

// Lengths follow from the 2 s source: 2 / 2 = 1, 2 / 0.5 = 4 and 2 / 4 = 0.5. Quadruple speed also
// multiplies the pitch, 440 × 4 = 1760 Hz.
INSTANTIATE_TEST_SUITE_P(Presets, SpeedVideoJobCases,
                         ::testing::Values(JobCase{"doubleKeepsPitch", SpeedPreset::double_, 1.0, 440},
                                           JobCase{"halfKeepsPitch", SpeedPreset::half, 4.0, 440},
                                           JobCase{"quadrupleRaisesPitch", SpeedPreset::quadruple, 0.5, 1760}),
                         [](const auto &info) { return std::string(info.param.name); });

// Tests on this fixture are plain TEST_F and have no parameter set, so they must not call
// GetParam.
class SpeedVideoJobTest : public SpeedVideoJobCases {};

TEST_F(SpeedVideoJobTest, SilentPortraitVideoStaysSilentAndUpright)
{
    // Copied under its own name: the shared fixture's file name carries a cache prefix.
    const QString clip = path(QStringLiteral("rotated90.mp4"));
    ASSERT_TRUE(QFile::copy(MediaFixtures::rotated90(), clip));
    const FileItem item(QUuid::createUuid(), QUrl::fromLocalFile(clip), FileKind::video, QFileInfo(clip).size());
    const QString written =
        SpeedVideoJob(item, SpeedOptions{}).run(QUrl::fromLocalFile(staging()), {}, CancelToken()).url.toLocalFile();
    EXPECT_EQ(QFileInfo(written).fileName(), QStringLiteral("rotated90 2\u00D7.mp4"));
    EXPECT_EQ(ExportFixtures::streamCount(written, QStringLiteral("audio")), 0);
    // Compared with the source's own rotation, so the test does not depend on how the angle is
    // signed.
    EXPECT_EQ(ExportFixtures::rotation(written), ExportFixtures::rotation(clip));
    EXPECT_NEAR(ExportFixtures::formatDuration(written), 0.5, 0.1);
}

} // namespace
