// Audio written into a full results folder: every format says the disk is full, as filing would, and an MP3
// whose encoder met the full disk only at its very last write is not taken as made.

#include "AudioTestFixtures.h"
#include "Support/FullDiskBatch.h"
#include "Support/FullFileSystem.h"
#include "Support/TestSandbox.h"

#include "Tools/Audio/Convert/ConvertAudioJob.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class FullDiskAudioTest : public FullDiskTest<AudioConvertFormat> {
protected:
    void SetUp() override
    {
        FullDiskTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(AudioTestFixtures::makeTone(source(), 10.0, 44'100, 2,
                                                {QStringLiteral("-c:a"), QStringLiteral("aac"),
                                                 QStringLiteral("-b:a"), QStringLiteral("96k")}));
    }
    QString source() const { return path(QStringLiteral("Voice memo.m4a")); }
    JobPtr convertJob(AudioConvertFormat format) const
    {
        return std::make_shared<ConvertAudioJob>(AudioTestFixtures::itemFor(source(), 10.0),
                                                 AudioConvertOptions{format, Mp3Preset::vbrHigh}, HelperPrograms());
    }
};

TEST_P(FullDiskAudioTest, AConversionIntoAFullResultsFolderSaysTheDiskIsFull)
{
    FullDiskBatch::expectTheDiskIsFull(FullDiskBatch::run(disk, convertJob(GetParam())), disk);
}

INSTANTIATE_TEST_SUITE_P(Formats, FullDiskAudioTest,
                         ::testing::Values(AudioConvertFormat::wav, AudioConvertFormat::aiff, AudioConvertFormat::m4a,
                                           AudioConvertFormat::mp3),
                         [](const auto &info) { return AudioConvertFormats::fileExtension(info.param).toStdString(); });

// lame rewrites the file's first frame once it has written the rest; refused there, it still exits with 0,
// leaving a file cut short by a few thousand bytes.
TEST_F(FullDiskAudioTest, AnMp3CutShortAtItsLastWriteIsNotTakenAsMade)
{
    const QString staging = path(QStringLiteral("staging"));
    ASSERT_TRUE(QDir().mkpath(staging));
    const JobOutput whole = convertJob(AudioConvertFormat::mp3)->run(QUrl::fromLocalFile(staging), [](double) {},
                                                                     CancelToken());
    ASSERT_GT(whole.byteSize, 4096);
    ASSERT_NE(whole.byteSize % 4096, 0) << "the last write must be one the disk has no page for";
    ASSERT_TRUE(disk.leaveFree(whole.byteSize / 4096 * 4096)); // room for all but the last part

    FullDiskBatch::expectTheDiskIsFull(FullDiskBatch::run(disk, convertJob(AudioConvertFormat::mp3)), disk);
}

} // namespace
