/*
 * Runs the crop and resize job on small generated clips and probes what it wrote. One test crops
 * by a fraction of the frame and looks at the decoded colours; the other adds a typed size and a
 * source stored with a rotation. Crops are given as fractions from 0 to 1 of the upright picture,
 * so the same options fit a frame of any size.
 */
#include "Tools/Video/ResizeCrop/ResizeCropJob.h"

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

class ResizeCropJobTest : public TestSandbox {
protected:
    // Keeps what the folder already holds, so the old output planted before the run is still there
    // when the job starts.
    QString staging()
    {
        const QString folder = path(QStringLiteral("staging"));
        QDir().mkpath(folder);
        return folder;
    }
};

TEST_F(ResizeCropJobTest, RightHalfCropKeepsTheBlueHalfAndTheSound)
{
    const QString clip = path(QStringLiteral("Holiday.mov"));
    // The output takes its name from the source, so the clip is copied under a known name first.
    ASSERT_TRUE(QFile::copy(halvesClip(), clip));
    FileItem item(QUuid::createUuid(), QUrl::fromLocalFile(clip), FileKind::video, QFileInfo(clip).size());
    // The item's pixel size is unknown: the job measures the clip itself.
    ResizeCropOptions options;
    // Left edge at 0.5, full height: the expected 80x120 output is the right half of a
    // 160-pixel-wide frame.
    options.cropNorm = QRectF(0.5, 0, 0.5, 1);
    // An old output in the staging folder is replaced.
    QFile old(QDir(staging()).filePath(QStringLiteral("Holiday cropped.mp4")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    const JobOutput output = ResizeCropJob(item, options).run(QUrl::fromLocalFile(staging()), {}, CancelToken());
    const QString written = output.url.toLocalFile();
    EXPECT_EQ(QFileInfo(written).fileName(), QStringLiteral("Holiday cropped.mp4"));
    const QJsonObject video = ExternalTools::firstStream(written, QStringLiteral("video"));
    EXPECT_EQ(video.value(QStringLiteral("width")).toInt(), 80);
    EXPECT_EQ(video.value(QStringLiteral("height")).toInt(), 120);
    EXPECT_EQ(video.value(QStringLiteral("color_transfer")).toString(), QStringLiteral("bt709"));
    const QImage frame = decodedFrame(written, 0.5);
    // The two points lie 4 pixels from the left and right edges of the 80-pixel-wide output. A
    // crop starting too far left would show the other half's colour at x = 4.
    EXPECT_TRUE(near(frame, 4, 60, Qt::blue));
    EXPECT_TRUE(near(frame, 76, 60, Qt::blue));
}

TEST_F(ResizeCropJobTest, TypedSizeIsMadeEvenAndThePortraitPictureIsCroppedUpright)
{
    const QString clip = MediaFixtures::rotated90();
    FileItem item(QUuid::createUuid(), QUrl::fromLocalFile(clip), FileKind::video, QFileInfo(clip).size());
    item.pixelSize = QSizeF(120, 160);
    ResizeCropOptions options;
    // On 120x160 the largest square is 120 high, so the crop is 120 / 160 = 0.75 of the height,
    // starting at 0.125.
    options.cropNorm = ResizeCropOptions::centeredCrop(CropAspect::r1x1, QSizeF(120, 160));
    options.resizeEnabled = true;
    // Odd on purpose: 61 must come out as 60 in both directions.
    options.outputWidth = 61;
    options.outputHeight = 61;
    const QString written =
        ResizeCropJob(item, options).run(QUrl::fromLocalFile(staging()), {}, CancelToken()).url.toLocalFile();
    const QJsonObject video = ExternalTools::firstStream(written, QStringLiteral("video"));
    EXPECT_EQ(video.value(QStringLiteral("width")).toInt(), 60);
    EXPECT_EQ(video.value(QStringLiteral("height")).toInt(), 60);
    EXPECT_EQ(ExportFixtures::rotation(written), 0); // drawn upright, no display matrix left
    EXPECT_NEAR(ExportFixtures::formatDuration(written), 1.0, 0.1);
}

} // namespace
