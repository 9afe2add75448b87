/*
 * Turns real clips into GIFs and inspects what lands on disk. The fixture's `run` makes a staging
 * folder inside the sandbox and runs the job there, `failure` turns a ToolError into its sentence,
 * and `stagingIsEmpty` shows whether a failed or cancelled job left anything behind. Written GIFs
 * are probed for their size and decoded to count frames or read the number each one shows. The
 * final test covers the preview, whose temporary file lives as long as its owner.
 */
#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Support/ExternalTools.h"
#include "Support/FrameCounter.h"
#include "Support/MediaFixtures.h"
#include "Support/ProgressLog.h"
#include "Support/TestSandbox.h"
#include "Tools/Video/Gif/GifPreview.h"
#include "Tools/Video/Gif/GifVideoJob.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Leaves duration and pixel size unset, so the job has to probe them. For a path that does not
// exist the byte size is 0, which is enough for the naming test.
FileItem itemFor(const QString &path)
{
    return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(path), FileKind::video, QFileInfo(path).size());
}

class GifVideoJobTest : public TestSandbox {
protected:
    // mkpath also succeeds when the folder is already there, so repeated calls return the same
    // folder and a later check looks where the job wrote.
    QString staging()
    {
        const QString folder = path(QStringLiteral("staging"));
        QDir().mkpath(folder);
        return folder;
    }

    JobOutput run(const FileItem &item, const GifOptions &options, const ProgressCallback &progress = {},
                  const CancelToken &cancel = CancelToken::none())
    {
        return GifVideoJob(item, options).run(QUrl::fromLocalFile(staging()), progress, cancel);
    }

    /// The sentence the job fails with; empty when it does not fail with a ToolError.
    QString failure(const FileItem &item, const GifOptions &options)
    {
        // An exception of another type is not caught here and fails the test.
        try {
            run(item, options);
        } catch (const ToolError &error) {
            return error.userMessage();
        }
        return {};
    }

    // Hidden entries count too, so a leftover temporary file with a leading dot is noticed.
    // Without NoDotAndDotDot the folder would never seem empty.
    bool stagingIsEmpty() { return QDir(staging()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }
};

TEST_F(GifVideoJobTest, NamesTheGifAfterTheSource)
{
    // Just the last suffix is replaced, and a name without one gains ".gif".
    for (const auto &[source, name] : std::initializer_list<std::pair<const char *, const char *>>{
             {"/v/Holiday.mov", "Holiday.gif"}, {"/v/clip.final.mp4", "clip.final.gif"}, {"/v/clip", "clip.gif"}})
        EXPECT_EQ(GifVideoJob::outputName(itemFor(QString::fromUtf8(source))), QString::fromUtf8(name));
}

TEST_F(GifVideoJobTest, WritesThePlannedFramesAndProbesWhatTheItemLacks)
{
    GifOptions options;
    options.preset = GifPreset::custom;
    options.customFPS = 10;
    options.customWidth = 100;
    options.rangeStart = 0.2;
    // From 0.2 to 0.7 s at 10 fps is 0.5 × 10 = 5 frames.
    options.rangeEnd = 0.7;
    ProgressLog progress;
    // The item carries neither duration nor size: the job probes 1 s and 160×120 itself.
    const JobOutput output = run(itemFor(FrameCounter::clip()), options, progress.sink());

    const QString gif = output.url.toLocalFile();
    EXPECT_EQ(QFileInfo(gif).fileName(), GifVideoJob::outputName(itemFor(FrameCounter::clip())));
    EXPECT_EQ(output.byteSize, QFileInfo(gif).size());
    const QJsonObject stream = ExternalTools::firstStream(gif, QStringLiteral("video"));
    EXPECT_EQ(stream[QStringLiteral("width")].toInt(), 100);
    EXPECT_EQ(stream[QStringLiteral("height")].toInt(), 74); // 100 × 120 ÷ 160 = 75, made even
    const QList<QImage> frames = FrameCounter::decodedFrames(gif, QSize(100, 74));
    // Stops on a wrong count, because the loop below indexes five frames.
    ASSERT_EQ(frames.size(), 5);
    // 0.2, 0.3, … 0.6 s show frames 5, 7 (at 0.28 s), 10, 12 (at 0.48 s) and 15 of 25 a second.
    const QList<int> shown{5, 7, 10, 12, 15};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(FrameCounter::numberShown(frames[i]), shown[i]) << "frame " << i;

    // One report for each of the five frames, 0.2 to 1.0, and a closing 1.0, so the final value
    // arrives twice.
    ASSERT_EQ(progress.values.size(), 6);
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(progress.values[i], (i + 1) / 5.0);
    EXPECT_DOUBLE_EQ(progress.values.last(), 1.0);
}

TEST_F(GifVideoJobTest, PlansARotatedVideoUpright)
{
    // No probed pixel size: the 160×120 track turned a quarter is planned 120 wide and 160 high.
    const JobOutput output = run(itemFor(FrameCounter::rotatedClip()), GifOptions());
    const QJsonObject stream = ExternalTools::firstStream(output.url.toLocalFile(), QStringLiteral("video"));
    // The small preset asks for 480, but the width is capped at that of the upright video.
    // Planning from the unturned track would give 160 here.
    EXPECT_EQ(stream[QStringLiteral("width")].toInt(), 120);
    EXPECT_EQ(stream[QStringLiteral("height")].toInt(), 160);
}

TEST_F(GifVideoJobTest, FailsWithItsSentencesAndLeavesNothing)
{
    EXPECT_EQ(failure(itemFor(MediaFixtures::sineWav()), GifOptions()),
              QStringLiteral("This file has no video to turn into a GIF."));
    EXPECT_EQ(failure(itemFor(MediaFixtures::notMedia(root())), GifOptions()),
              QStringLiteral("Pellovane couldn't read this video."));

    // A file that states 10 s but whose pictures stop near 3 s: nothing can be read from 8 s on.
    GifOptions late;
    late.rangeStart = 8;
    EXPECT_EQ(failure(itemFor(MediaFixtures::cutShortClip(root())), late),
              QStringLiteral("Couldn't read any frames from this clip."));
    // Covers the three failures above at once, since they share one staging folder.
    EXPECT_TRUE(stagingIsEmpty());

    // `failure` cannot be used here: it runs in the staging folder, which it creates first, and
    // this case needs a folder that is missing.
    try {
        GifVideoJob(itemFor(FrameCounter::clip()), GifOptions())
            .run(QUrl::fromLocalFile(path(QStringLiteral("missing/folder"))), {}, CancelToken::none());
        // Without this line a job that did not throw would pass unnoticed.
        ADD_FAILURE() << "a GIF was written into a folder that does not exist";
    } catch (const ToolError &error) {
        EXPECT_EQ(error.userMessage(), QStringLiteral("Couldn't create the GIF."));
    }
}

TEST_F(GifVideoJobTest, HdrAndUntimedSourcesStillGiveAGif)
{
    GifOptions options;
    options.preset = GifPreset::custom;
    options.customWidth = 80;
    // One second at 5 fps gives the 5 frames expected below, and 80 wide at 4:3 gives a height of
    // 60.
    options.customFPS = 5;
    for (const QString &source : {MediaFixtures::hlg(), MediaFixtures::pq()}) {
        const QString gif = run(itemFor(source), options).url.toLocalFile();
        const QJsonObject stream = ExternalTools::firstStream(gif, QStringLiteral("video"));
        EXPECT_EQ(stream[QStringLiteral("width")].toInt(), 80);
        EXPECT_EQ(stream[QStringLiteral("height")].toInt(), 60);
        EXPECT_EQ(FrameCounter::decodedFrames(gif, QSize(80, 60)).size(), 5);
        QFile::remove(gif);
    }
    // A raw H.264 stream states no duration: one frame at the start.
    const QString raw = MediaFixtures::clip(QStringLiteral("raw.h264"), MediaFixtures::videoSource(1.0)
                                                                            + QStringList{"-c:v", "libx264", "-f", "h264"});
    const QString gif = run(itemFor(raw), options).url.toLocalFile();
    EXPECT_EQ(FrameCounter::decodedFrames(gif, QSize(80, 60)).size(), 1);
}

TEST_F(GifVideoJobTest, CancellingRemovesThePartialGif)
{
    CancelToken cancel;
    int reports = 0;
    EXPECT_THROW(run(itemFor(FrameCounter::clip()), GifOptions(),
                     [&](double) {
                         // Cancelling at the second report, not before the run, makes sure that
                         // writing is already under way and there is a partial file to remove.
                         if (++reports == 2)
                             cancel.cancel();
                     },
                     cancel),
                 Cancelled);
    EXPECT_TRUE(stagingIsEmpty());
}

TEST_F(GifVideoJobTest, ThePreviewIsPrivateNarrowAndRemovedWithItsOwner)
{
    GifPlan plan;
    plan.width = 720;
    plan.height = 540;
    plan.fps = 5;
    plan.end = 1;
    plan.frameCount = 3;
    // Narrowing stops at 360 wide and keeps the shape, 540 × 360 ÷ 720 = 270. A plan already that
    // narrow comes back unchanged.
    const GifPlan narrow = GifPreview::narrowed(plan);
    EXPECT_EQ(narrow.width, 360);
    EXPECT_EQ(narrow.height, 270);
    EXPECT_EQ(GifPreview::narrowed(narrow), narrow);

    // Declared outside the block so that the path can still be checked once the preview has been
    // destroyed.
    QString previewPath;
    {
        const GifPreview preview(FrameCounter::clip(), plan, CancelToken::none());
        previewPath = preview.path();
        const QFileInfo info(previewPath);
        EXPECT_TRUE(info.fileName().startsWith(QStringLiteral("pellovane-gif-preview-")));
        EXPECT_TRUE(info.fileName().endsWith(QStringLiteral(".gif")));
        // Masks out reading and writing by the owner. Whatever remains, such as access for the
        // group or others, would break the promise that the file is private.
        EXPECT_EQ(info.permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
                  QFileDevice::Permissions());
        // The clip is 160 wide: the preview is never wider than the video.
        EXPECT_EQ(ExternalTools::firstStream(previewPath, QStringLiteral("video"))[QStringLiteral("width")].toInt(), 160);
    }
    EXPECT_FALSE(QFileInfo::exists(previewPath));

    CancelToken cancelled;
    cancelled.cancel();
    // A constructor that throws never gets its own destructor run, so the cleanup must not depend
    // on that destructor. Comparing the listing before and after shows whether a file stayed
    // behind.
    const QStringList before = QDir::temp().entryList({QStringLiteral("pellovane-gif-preview-*")});
    EXPECT_THROW(GifPreview(FrameCounter::clip(), plan, cancelled), Cancelled);
    EXPECT_EQ(QDir::temp().entryList({QStringLiteral("pellovane-gif-preview-*")}), before);
}

} // namespace
