// The vision tools' outputs written into a full results folder say the disk is full, as filing would; a
// scanned PDF that could not be written is never reported as made.

#include "Support/FullDiskBatch.h"
#include "Support/FullFileSystem.h"
#include "Support/ImageFixtures.h"
#include "Support/TestSandbox.h"

#include "Tools/AI/BlurFaces/BlurJob.h"
#include "Tools/AI/FindDuplicates/CopyFileJob.h"
#include "Tools/AI/ScanToPdf/ScanToPdfJob.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct AiTool {
    const char *name;
    std::function<JobPtr(const FileItem &photo)> job;
    friend void PrintTo(const AiTool &c, std::ostream *os) { *os << c.name; }
};

class FullDiskAiTest : public TestSandbox, public ::testing::WithParamInterface<AiTool> {
protected:
    void SetUp() override
    {
        TestSandbox::SetUp();
        if (!disk.isReady())
            GTEST_SKIP() << "no file system of our own to fill here: " << disk.error().toStdString();
    }

    FullFileSystem disk;
};

TEST_P(FullDiskAiTest, AnOutputWrittenIntoAFullResultsFolderSaysTheDiskIsFull)
{
    const QString photo = ImageFixtures::makeJpeg(path(QStringLiteral("photo.jpg")), {}, QSize(640, 480));
    ASSERT_FALSE(photo.isEmpty());
    const FileItem item = *FileItem::fromUrl(QUrl::fromLocalFile(photo));
    FullDiskBatch::expectTheDiskIsFull(FullDiskBatch::run(disk, GetParam().job(item)), disk);
}

INSTANTIATE_TEST_SUITE_P(
    Tools, FullDiskAiTest,
    ::testing::Values(
        AiTool{"scanToPdf",
               [](const FileItem &photo) {
                   return std::make_shared<ScanToPdfJob>(QList<FileItem>{photo}, ScanToPdfOptions{});
               }},
        AiTool{"blurFaces", [](const FileItem &photo) { return std::make_shared<BlurJob>(photo, BlurFacesOptions{}); }},
        AiTool{"copyOfADuplicate", [](const FileItem &photo) { return std::make_shared<CopyFileJob>(photo); }}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
