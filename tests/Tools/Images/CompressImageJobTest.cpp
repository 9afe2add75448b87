/*
 * Checks CompressImageJob in two ways. Names, estimates and defaults are asked of items whose
 * files need not exist, and one real run then compresses a photo into a staging folder and looks
 * at the size, the progress and the untouched source.
 */
#include "Tools/Images/Compress/CompressImageJob.h"

#include "Support/ImageFixtures.h"
#include "Support/TestSandbox.h"

#include <QDir>
#include <QFileInfo>

using namespace ImageFixtures;

namespace {

// The size is whatever the caller states, so estimates can be tested without a file on disk.
FileItem item(const QString &path, qint64 byteSize)
{
    return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(path), FileKind::image, byteSize);
}

TEST(CompressImageJobTest, namesAndEstimates)
{
    EXPECT_EQ(CompressImageJob::outputName(item(QStringLiteral("/x/logo.png"), 1), ImageFormat::webp),
              QStringLiteral("logo.webp"));
    EXPECT_EQ(CompressImageJob::outputName(item(QStringLiteral("/x/IMG_0042.HEIC"), 1), ImageFormat::jpeg),
              QStringLiteral("IMG_0042.jpg"));

    const FileItem source = item(QStringLiteral("/x/a.jpg"), 200'000);
    // The estimate is the smaller of source and target: the default target is 500'000 bytes, but
    // the source has only 200'000.
    EXPECT_EQ(CompressImageJob(source, ImageCompressOptions{}).estimatedOutputBytes(), 200'000);
    EXPECT_EQ(CompressImageJob(source, ImageCompressOptions{.targetKB = 0}).estimatedOutputBytes(), 0);
    // A negative target counts as zero.
    EXPECT_EQ(CompressImageJob(source, ImageCompressOptions{.targetKB = -3}).estimatedOutputBytes(), 0);
    // A KB is 1000 bytes and the fraction is cut off, not rounded: 150.9999 × 1000 = 150'999.9
    // gives 150'999.
    EXPECT_EQ(CompressImageJob(source, ImageCompressOptions{.targetKB = 150.9999}).estimatedOutputBytes(), 150'999);
    EXPECT_EQ(ImageCompressOptions{}.targetBytes(), 500'000);
    EXPECT_EQ(CompressImageJob(source, ImageCompressOptions{}).jobClass(), JobClass::light);
    // The extra parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ(ImageCompressOptions{}, (ImageCompressOptions{ImageFormat::jpeg, 500.0, false}));
}

class CompressImageJobRunTest : public TestSandbox {};

TEST_F(CompressImageJobRunTest, writesIntoItsStagingFolder)
{
    QDir(root()).mkpath(QStringLiteral("in"));
    // Source and output have the same file name, so they need separate folders. The two dots show
    // that only the last suffix counts as the extension.
    const QString source = makeJpeg(path(QStringLiteral("in/holiday.photo.jpg")), Tags{.orientation = 3});
    ASSERT_FALSE(source.isEmpty());
    QDir(root()).mkpath(QStringLiteral("stage"));
    const CompressImageJob job(*FileItem::fromUrl(QUrl::fromLocalFile(source)),
                               ImageCompressOptions{.format = ImageFormat::jpeg, .targetKB = 2.0});
    QList<double> progress;
    const JobOutput output = job.run(QUrl::fromLocalFile(path(QStringLiteral("stage"))),
                                     [&](double value) { progress.append(value); }, CancelToken::none());
    EXPECT_EQ(output.url.toLocalFile(), path(QStringLiteral("stage/holiday.photo.jpg")));
    EXPECT_EQ(output.byteSize, QFileInfo(output.url.toLocalFile()).size());
    EXPECT_FALSE(progress.isEmpty());
    EXPECT_DOUBLE_EQ(progress.last(), 1.0);
    EXPECT_TRUE(QFileInfo::exists(source));
}

} // namespace
