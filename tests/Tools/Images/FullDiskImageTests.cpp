// Pictures written into a full results folder: every image tool says the disk is full, as filing would, and a
// WebP whose encoder met the full disk only as it closed the file is not taken as made.

#include "Support/ExternalTools.h"
#include "Support/FullDiskBatch.h"
#include "Support/FullFileSystem.h"
#include "Support/ImageFixtures.h"
#include "Support/TestSandbox.h"

#include "Tools/Images/Compress/CompressImageJob.h"
#include "Tools/Images/Convert/ConvertImageJob.h"
#include "Tools/Images/Resize/ResizeImageJob.h"
#include "Tools/Images/StripMetadata/StripMetadataJob.h"
#include "Tools/Images/Watermark/WatermarkImageJob.h"

#include <QDir>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <functional>

namespace {

FileItem itemAt(const QString &path)
{
    return *FileItem::fromUrl(QUrl::fromLocalFile(path));
}

HelperPrograms systemPrograms()
{
    return HelperPrograms(QStringList{QStringLiteral("/usr/bin")});
}

struct ImageTool {
    const char *name;
    std::function<JobPtr(const FileItem &photo)> job;
    /// The photo's type: "jpeg", or "tiff" or "gif" for the tools that keep a picture's own type.
    const char *photoType = "jpeg";
    friend void PrintTo(const ImageTool &c, std::ostream *os) { *os << c.name; }
};

class FullDiskImageTest : public FullDiskTest<ImageTool> {};

TEST_P(FullDiskImageTest, AnImageWrittenIntoAFullResultsFolderSaysTheDiskIsFull)
{
    const QString type = QString::fromLatin1(GetParam().photoType);
    QString photo;
    if (type == QLatin1String("jpeg")) {
        photo = ImageFixtures::makeJpeg(path(QStringLiteral("photo.jpg")), {.gps = true});
    } else {
        const QString png = ImageFixtures::makePng(path(QStringLiteral("photo.png")));
        photo = path(QStringLiteral("photo.") + type);
        ASSERT_TRUE(ExternalTools::ffmpeg({"-i", png, photo}));
    }
    ASSERT_FALSE(photo.isEmpty());
    FullDiskBatch::expectTheDiskIsFull(FullDiskBatch::run(disk, GetParam().job(itemAt(photo))), disk);
}

INSTANTIATE_TEST_SUITE_P(
    Tools, FullDiskImageTest,
    ::testing::Values(
        ImageTool{"convertToJpeg",
                  [](const FileItem &photo) {
                      return std::make_shared<ConvertImageJob>(photo, ImageConvertOptions{.format = ImageFormat::jpeg},
                                                               systemPrograms());
                  }},
        ImageTool{"convertToPng",
                  [](const FileItem &photo) {
                      return std::make_shared<ConvertImageJob>(photo, ImageConvertOptions{.format = ImageFormat::png},
                                                               systemPrograms());
                  }},
        ImageTool{"convertToWebP",
                  [](const FileItem &photo) {
                      return std::make_shared<ConvertImageJob>(photo, ImageConvertOptions{.format = ImageFormat::webp},
                                                               systemPrograms());
                  }},
        ImageTool{"resize",
                  [](const FileItem &photo) {
                      return std::make_shared<ResizeImageJob>(
                          photo, ImageResizeOptions{.mode = ImageResizeMode::percentage, .percentage = 50.0},
                          systemPrograms());
                  }},
        ImageTool{"resizeTiff",
                  [](const FileItem &photo) {
                      return std::make_shared<ResizeImageJob>(
                          photo, ImageResizeOptions{.mode = ImageResizeMode::percentage, .percentage = 50.0},
                          systemPrograms());
                  },
                  "tiff"},
        ImageTool{"watermarkGif",
                  [](const FileItem &photo) {
                      WatermarkSpec spec;
                      spec.textEnabled = true;
                      spec.text = QStringLiteral("Pellovane");
                      return std::make_shared<WatermarkImageJob>(photo, spec, systemPrograms());
                  },
                  "gif"},
        ImageTool{"compress",
                  [](const FileItem &photo) {
                      return std::make_shared<CompressImageJob>(photo, ImageCompressOptions{.targetKB = 2.0});
                  }},
        ImageTool{"stripMetadata",
                  [](const FileItem &photo) {
                      return std::make_shared<StripMetadataJob>(photo, StripMetadataOptions{MetadataScope::all},
                                                                systemPrograms());
                  }}),
    [](const auto &info) { return std::string(info.param.name); });

// cwebp writes the end of the file as it closes it and exits with 0 when that is refused, leaving a WebP cut
// short.
TEST_F(FullDiskImageTest, AWebPCutShortAtItsLastWriteIsNotTakenAsMade)
{
    // Noise does not compress: a WebP of some tens of thousands of bytes, its end in a page of its own.
    QImage noise(256, 256, QImage::Format_RGB32);
    QRandomGenerator random(61);
    for (int y = 0; y < noise.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x)
            line[x] = random.generate() | 0xff000000u;
    }
    const QString source = path(QStringLiteral("noise.png"));
    ASSERT_TRUE(ImageFixtures::writeImage(noise, source, "png"));
    const auto webp = [&] {
        return std::make_shared<ConvertImageJob>(itemAt(source), ImageConvertOptions{.format = ImageFormat::webp},
                                                 systemPrograms());
    };
    const QString staging = path(QStringLiteral("staging"));
    ASSERT_TRUE(QDir().mkpath(staging));
    const JobOutput whole = webp()->run(QUrl::fromLocalFile(staging), [](double) {}, CancelToken());
    ASSERT_GT(whole.byteSize, 4096);
    ASSERT_NE(whole.byteSize % 4096, 0) << "the last write must be one the disk has no page for";
    ASSERT_TRUE(disk.leaveFree(whole.byteSize / 4096 * 4096)); // room for all but the last part

    FullDiskBatch::expectTheDiskIsFull(FullDiskBatch::run(disk, webp()), disk);
}

} // namespace
