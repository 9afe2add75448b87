/*
 * Merges small generated clips and checks refusals, job details and the written video. `failureOf`
 * runs a job in the sandbox's staging folder and returns the sentence it fails with. The whole
 * merges pair clips that differ in orientation or frame rate, then probe the result and decode
 * pictures from the middle of each clip's second. Solid colours make the checks simple: the clip's
 * colour shows where the picture lies, and black shows the bars around it.
 */
#include "Tools/Video/Merge/MergeVideoJob.h"

#include "Engine/ToolError.h"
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

FileItem itemFor(const QString &path)
{
    return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(path), FileKind::video, QFileInfo(path).size());
}

class MergeVideoJobTest : public TestSandbox {
protected:
    // Can be called repeatedly: an existing folder is kept, so the test can look for leftovers
    // where the job ran.
    QString staging()
    {
        const QString folder = path(QStringLiteral("staging"));
        QDir().mkpath(folder);
        return folder;
    }

    // Returns an empty string when the job succeeds, which then fails the comparison with the
    // expected sentence.
    QString failureOf(const MergeVideoJob &job)
    {
        try {
            job.run(QUrl::fromLocalFile(staging()), {}, CancelToken());
        } catch (const ToolError &error) {
            return error.userMessage();
        }
        return {};
    }
};

TEST_F(MergeVideoJobTest, OneSourceIsRefusedBeforeAnyFileIsOpened)
{
    // The file does not exist: opening it would fail with another error.
    const MergeVideoJob job({itemFor(path(QStringLiteral("missing.mp4")))}, MergeOptions{});
    EXPECT_EQ(failureOf(job), QStringLiteral("Add at least two videos to merge."));
}

TEST_F(MergeVideoJobTest, FileWithoutVideoIsNamedInTheSentence)
{
    // Sound alone under a video's suffix and kind: the job has to find the missing picture in the
    // content. The first clip is valid, so the refusal must come from this one, whose file name
    // the sentence quotes.
    const QString audio = path(QStringLiteral("beach.mov"));
    ASSERT_TRUE(QFile::copy(MediaFixtures::sineWav(), audio));
    const MergeVideoJob job({itemFor(solidClip(QStringLiteral("red"))), itemFor(audio)}, MergeOptions{});
    EXPECT_EQ(failureOf(job), QStringLiteral("\u201Cbeach.mov\u201D has no video to merge."));
    EXPECT_FALSE(QFileInfo::exists(QDir(staging()).filePath(MergeVideoJob::outputName())));
}

TEST(MergeVideoJob, SourceIsTheFirstVideoOrAPlaceholder)
{
    const FileItem first(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/v/a.mp4")), FileKind::video, 10);
    const FileItem second(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/v/b.mp4")), FileKind::video, 20);
    const MergeVideoJob job({first, second}, MergeOptions{MergeCanvas::square});
    EXPECT_EQ(job.source(), first);
    EXPECT_EQ(job.jobClass(), JobClass::heavy);
    EXPECT_EQ(job.options().canvas, MergeCanvas::square);

    const MergeVideoJob empty({}, MergeOptions{});
    EXPECT_EQ(empty.source().url, QUrl::fromLocalFile(QStringLiteral("/")));
    EXPECT_EQ(empty.source().kind, FileKind::video);
    EXPECT_EQ(empty.source().byteSize, 0);
    EXPECT_FALSE(empty.source().durationSeconds);
    EXPECT_EQ(MergeVideoJob::outputName(), QStringLiteral("Merged.mp4"));
}

// --- Whole merges, checked on the written file.

TEST_F(MergeVideoJobTest, PortraitAfterLandscapeOnTheFirstClipsCanvasWithSoundAndBars)
{
    const QString landscape = solidClip(QStringLiteral("red"), QStringLiteral("160x120"), 440);
    // Upright through its rotation and without sound, so a single merge covers turning, bars and
    // filled-in silence.
    const QString portrait = rotatedCopy(solidClip(QStringLiteral("blue")), QStringLiteral("merge-portrait.mp4"));
    const MergeVideoJob job({itemFor(landscape), itemFor(portrait)}, MergeOptions{});
    std::vector<double> reports;
    const JobOutput output = job.run(QUrl::fromLocalFile(staging()), [&](double f) { reports.push_back(f); }, CancelToken());

    const QString written = output.url.toLocalFile();
    EXPECT_EQ(QFileInfo(written).fileName(), QStringLiteral("Merged.mp4"));
    EXPECT_EQ(output.byteSize, QFileInfo(written).size());
    // back() must not be called on an empty vector.
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), 1.0);
    const QJsonObject video = ExternalTools::firstStream(written, QStringLiteral("video"));
    EXPECT_EQ(video.value(QStringLiteral("width")).toInt(), 160);
    EXPECT_EQ(video.value(QStringLiteral("height")).toInt(), 120);
    EXPECT_EQ(video.value(QStringLiteral("r_frame_rate")).toString(), QStringLiteral("30/1")); // 25 fps → 30
    EXPECT_NEAR(ExportFixtures::formatDuration(written), 2.0, 0.1);
    // The turn is drawn into the pixels; a rotation left in the output would turn the first clip
    // as well.
    EXPECT_EQ(ExportFixtures::rotation(written), 0);

    // At x = 8 the first clip still shows red, because it fills the canvas. The same point is
    // black in the second clip.
    EXPECT_TRUE(near(decodedFrame(written, 0.5), 8, 60, Qt::red));
    const QImage second = decodedFrame(written, 1.5);
    // A 3:4 picture fits a height of 120 at 90 wide, which leaves (160 − 90) ÷ 2 = 35 columns of
    // bar on both sides. Points 8 and 152 lie in the bars and 80 lies in the picture.
    EXPECT_TRUE(near(second, 80, 60, Qt::blue));
    EXPECT_TRUE(near(second, 8, 60, Qt::black, 24));
    EXPECT_TRUE(near(second, 152, 60, Qt::black, 24));

    const std::vector<float> sound = decodedSound(written);
    // The windows keep 0.1 s away from the join at 1 s and from both ends, so that sound spilling
    // over an edge does not disturb the measurement.
    EXPECT_NEAR(dominantFrequency(sound, 0.1, 0.9), 440, 15);
    EXPECT_LT(rms(sound, 1.1, 1.9), 1e-3); // the second clip has no sound
}

TEST_F(MergeVideoJobTest, SquareCanvasAndTheFastestClipSetsTheRate)
{
    // The slow clip comes first on purpose: the rate must come from the fastest clip, not from the
    // first.
    const QString slow = solidClip(QStringLiteral("red"));
    const QString fast = MediaFixtures::clip(QStringLiteral("merge-60fps.mp4"),
                                             MediaFixtures::videoSource(1.0, QStringLiteral("160x120"), 60)
                                                 + QStringList{"-pix_fmt", "yuv420p"});
    const MergeVideoJob job({itemFor(slow), itemFor(fast)}, MergeOptions{MergeCanvas::square});
    const QString written = job.run(QUrl::fromLocalFile(staging()), {}, CancelToken()).url.toLocalFile();
    const QJsonObject video = ExternalTools::firstStream(written, QStringLiteral("video"));
    EXPECT_EQ(video.value(QStringLiteral("width")).toInt(), 160);
    EXPECT_EQ(video.value(QStringLiteral("height")).toInt(), 160);
    EXPECT_EQ(video.value(QStringLiteral("r_frame_rate")).toString(), QStringLiteral("60/1"));
    // The landscape clip sits between bars above and below.
    const QImage first = decodedFrame(written, 0.5);
    EXPECT_TRUE(near(first, 80, 80, Qt::red));
    // A 160 × 120 picture on a 160 × 160 canvas leaves (160 − 120) ÷ 2 = 20 rows above and below,
    // so row 6 is in the upper bar.
    EXPECT_TRUE(near(first, 80, 6, Qt::black, 24));
}

} // namespace
