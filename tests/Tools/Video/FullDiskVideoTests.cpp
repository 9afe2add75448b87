// Videos, GIFs, sound and subtitles written into a full results folder: every writer of the video tools says
// the disk is full, as filing would.

#include "Support/FullDiskBatch.h"
#include "Support/FullFileSystem.h"
#include "Support/MediaFixtures.h"
#include "Support/TestSandbox.h"

#include "Tools/Video/Compress/CompressVideoJob.h"
#include "Tools/Video/Convert/ConvertVideoJob.h"
#include "Tools/Video/ExtractAudio/ExtractAudioJob.h"
#include "Tools/Video/Gif/GifVideoJob.h"
#include "Tools/Video/Mute/MuteVideoJob.h"
#include "Tools/Video/Subtitles/SubtitlesExportJob.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct VideoTool {
    const char *name;
    std::function<JobPtr(const FileItem &clip)> job;
    friend void PrintTo(const VideoTool &c, std::ostream *os) { *os << c.name; }
};

class FullDiskVideoTest : public TestSandbox, public ::testing::WithParamInterface<VideoTool> {
protected:
    void SetUp() override
    {
        TestSandbox::SetUp();
        if (!disk.isReady())
            GTEST_SKIP() << "no file system of our own to fill here: " << disk.error().toStdString();
    }

    FullFileSystem disk;
};

TEST_P(FullDiskVideoTest, AWriteIntoAFullResultsFolderSaysTheDiskIsFull)
{
    const QString clip = MediaFixtures::solidClip(QStringLiteral("red"), QStringLiteral("160x120"), 440, 1.0);
    ASSERT_FALSE(clip.isEmpty());
    FileItem item(QUuid::createUuid(), QUrl::fromLocalFile(clip), FileKind::video, QFileInfo(clip).size());
    item.durationSeconds = 1.0;
    FullDiskBatch::expectTheDiskIsFull(FullDiskBatch::run(disk, GetParam().job(item)), disk);
}

INSTANTIATE_TEST_SUITE_P(
    Tools, FullDiskVideoTest,
    ::testing::Values(
        VideoTool{"mute", [](const FileItem &clip) { return std::make_shared<MuteVideoJob>(clip); }},
        VideoTool{"convert", [](const FileItem &clip) { return std::make_shared<ConvertVideoJob>(clip, ConvertVideoOptions{}); }},
        VideoTool{"compress", [](const FileItem &clip) { return std::make_shared<CompressVideoJob>(clip, CompressOptions{}); }},
        VideoTool{"gif", [](const FileItem &clip) { return std::make_shared<GifVideoJob>(clip, GifOptions{}); }},
        VideoTool{"extractAudioAsWav",
                  [](const FileItem &clip) {
                      return std::make_shared<ExtractAudioJob>(clip, ExtractAudioOptions{.format = ExtractAudioFormat::wav},
                                                               HelperPrograms());
                  }},
        VideoTool{"subtitlesAsSrt",
                  [](const FileItem &clip) {
                      SubtitlesOptions options;
                      options.output = SubtitleOutput::srt;
                      return std::make_shared<SubtitlesExportJob>(
                          clip, QList<Caption>{{QUuid::createUuid(), 0.1, 0.9, QStringLiteral("Hello there.")}}, options);
                  }}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
