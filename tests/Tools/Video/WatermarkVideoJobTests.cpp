/*
 * Runs the watermark job from source clip to written MP4 and checks the result by decoding it or
 * by reading its streams. The run helper wraps a clip in a FileItem, hands the job a staging
 * folder inside the sandbox and returns its output. Two tests look at pixels and stream properties
 * of the finished file. The third feeds in a clip whose data ends early and expects an error and
 * an empty staging folder.
 */
#include "Tools/Video/Watermark/WatermarkVideoJob.h"

#include "Platform/Core/Error.h"
#include "Support/ExportFixtures.h"
#include "Support/MediaFixtures.h"
#include "Support/ExternalTools.h"
#include "Support/TestSandbox.h"
#include "VideoToolFixtures.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using namespace VideoToolFixtures;

class WatermarkVideoJobTest : public TestSandbox {
protected:
    // Used as the job's destination and again after a run to see what was left behind. mkpath
    // succeeds on a folder that already exists and keeps its contents, so the second call does not
    // hide a leftover file.
    QString staging()
    {
        const QString folder = path(QStringLiteral("staging"));
        QDir().mkpath(folder);
        return folder;
    }

    // Writes a 40 × 20 green image and returns a specification with just the logo switched on.
    // Pure green is easy to tell from the red clip after lossy encoding.
    WatermarkSpec greenLogo(WatermarkPlacement placement)
    {
        QImage image(40, 20, QImage::Format_ARGB32);
        image.fill(Qt::green);
        const QString file = path(QStringLiteral("logo.png"));
        image.save(file);
        WatermarkSpec spec;
        spec.logoEnabled = true;
        spec.logoURL = QUrl::fromLocalFile(file);
        spec.logoPlacement = placement;
        return spec;
    }

    JobOutput run(const QString &clip, const WatermarkSpec &spec)
    {
        const FileItem item(QUuid::createUuid(), QUrl::fromLocalFile(clip), FileKind::video, QFileInfo(clip).size());
        return WatermarkVideoJob(item, spec).run(QUrl::fromLocalFile(staging()), {}, CancelToken());
    }
};

TEST_F(WatermarkVideoJobTest, LogoIsBurntInWhereItsPlacementSaysAndTheSoundStays)
{
    const QString clip = solidClip(QStringLiteral("red"), QStringLiteral("160x120"), 440);
    const QString written = run(clip, greenLogo(WatermarkPlacement{0.75, 0.75, 0.25, 1.0})).url.toLocalFile();
    EXPECT_TRUE(written.endsWith(QStringLiteral(" watermarked.mp4")));
    // 40 × 20 centred on (120, 90).
    const QImage frame = decodedFrame(written, 0.5);
    // The logo covers x from 100 to 140 and y from 80 to 100. The point (120, 70) lies 10 pixels
    // above it and must still be red, which a logo drawn too tall would break.
    EXPECT_TRUE(near(frame, 120, 90, Qt::green));
    EXPECT_TRUE(near(frame, 40, 30, Qt::red));
    EXPECT_TRUE(near(frame, 120, 70, Qt::red));
    // One audio stream means the sound was neither dropped nor doubled.
    EXPECT_EQ(ExportFixtures::streamCount(written, QStringLiteral("audio")), 1);
    EXPECT_NEAR(ExportFixtures::formatDuration(written), 1.0, 0.1);
}

TEST_F(WatermarkVideoJobTest, HlgSourceComesOutTaggedBt709)
{
    const QString written = run(MediaFixtures::hlg(), greenLogo(WatermarkPlacement{0.5, 0.5, 0.2, 1.0})).url.toLocalFile();
    const QJsonObject video = ExternalTools::firstStream(written, QStringLiteral("video"));
    // These values are read from the written file's video stream, so they show that the tags reach
    // the file and not just the composition.
    EXPECT_EQ(video.value(QStringLiteral("color_transfer")).toString(), QStringLiteral("bt709"));
    EXPECT_EQ(video.value(QStringLiteral("color_primaries")).toString(), QStringLiteral("bt709"));
    EXPECT_EQ(video.value(QStringLiteral("color_space")).toString(), QStringLiteral("bt709"));
    // The placement's centre of 0.5 in both directions is (80, 60) on a 160 × 120 frame.
    EXPECT_TRUE(near(decodedFrame(written, 0.5), 80, 60, Qt::green));
}

TEST_F(WatermarkVideoJobTest, AClipCutShortFailsWithTheReadErrorAndWritesNothing)
{
    // It states 10 s but its data stops near 3 s: no full-length file with a frozen picture may come out.
    const QString cut = MediaFixtures::cutShortClip(root());
    ASSERT_FALSE(cut.isEmpty());
    try {
        run(cut, greenLogo(WatermarkPlacement{0.5, 0.5, 0.2, 1.0}));
        // Reached when the job returns normally, which would otherwise let the test pass without
        // any of the checks in the catch block.
        ADD_FAILURE() << "a watermarked copy was reported done";
    } catch (const Error &error) {
        // The error must blame reading, and name the source clip instead of the output being
        // written.
        EXPECT_EQ(error.stage(), QStringLiteral("read"));
        EXPECT_EQ(error.path(), cut);
        EXPECT_TRUE(error.detail().contains(QStringLiteral("cut short"))) << error.detail().toStdString();
    }
    // The failure comes after the job may have begun writing, so a partial file has to be gone as
    // well.
    EXPECT_TRUE(QDir(staging()).isEmpty());
}

} // namespace
