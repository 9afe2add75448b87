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

namespace {

class FullDiskAiTest : public FullDiskTest<FullDiskTool> {};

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
        FullDiskTool{"scanToPdf",
                     [](const FileItem &photo) {
                         return std::make_shared<ScanToPdfJob>(QList<FileItem>{photo}, ScanToPdfOptions{});
                     }},
        FullDiskTool{"blurFaces",
                     [](const FileItem &photo) { return std::make_shared<BlurJob>(photo, BlurFacesOptions{}); }},
        FullDiskTool{"copyOfADuplicate", [](const FileItem &photo) { return std::make_shared<CopyFileJob>(photo); }}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
