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

namespace {

// Adds nothing to the shared fixture; the class exists to give this suite its own name and its own
// list of tools.
class FullDiskVideoTest : public FullDiskTest<FullDiskTool> {};

TEST_P(FullDiskVideoTest, AWriteIntoAFullResultsFolderSaysTheDiskIsFull)
{
    // One clip serves the whole list of tools, so it carries a 440 Hz tone as well as a picture:
    // extracting audio needs sound to write.
    const QString clip = MediaFixtures::solidClip(QStringLiteral("red"), QStringLiteral("160x120"), 440, 1.0);
    // Stops here if the clip could not be made, so that a missing source is not mistaken for a
    // disk error.
    ASSERT_FALSE(clip.isEmpty());
    FileItem item(QUuid::createUuid(), QUrl::fromLocalFile(clip), FileKind::video, QFileInfo(clip).size());
    item.durationSeconds = 1.0;
    FullDiskBatch::expectTheDiskIsFull(FullDiskBatch::run(disk, GetParam().job(item)), disk);
}

// Each row holds a function instead of a finished job, because the clip does not exist until the
// test body has made it.
INSTANTIATE_TEST_SUITE_P(
    Tools, FullDiskVideoTest,
    ::testing::Values(
        FullDiskTool{"mute", [](const FileItem &clip) { return std::make_shared<MuteVideoJob>(clip); }},
        FullDiskTool{"convert",
                     [](const FileItem &clip) { return std::make_shared<ConvertVideoJob>(clip, ConvertVideoOptions{}); }},
        FullDiskTool{"compress",
                     [](const FileItem &clip) { return std::make_shared<CompressVideoJob>(clip, CompressOptions{}); }},
        FullDiskTool{"gif", [](const FileItem &clip) { return std::make_shared<GifVideoJob>(clip, GifOptions{}); }},
        FullDiskTool{"extractAudioAsWav",
                     [](const FileItem &clip) {
                         return std::make_shared<ExtractAudioJob>(
                             clip, ExtractAudioOptions{.format = ExtractAudioFormat::wav}, HelperPrograms());
                     }},
        FullDiskTool{"subtitlesAsSrt",
                     [](const FileItem &clip) {
                         SubtitlesOptions options;
                         options.output = SubtitleOutput::srt;
                         // One caption inside the clip's single second, so that the export has
                         // text to write.
                         const QList<Caption> captions{{QUuid::createUuid(), 0.1, 0.9, QStringLiteral("Hello there.")}};
                         return std::make_shared<SubtitlesExportJob>(clip, captions, options);
                     }}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
