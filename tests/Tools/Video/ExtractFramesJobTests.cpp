/*
 * Runs the frame extraction job on short generated clips and checks the folder of numbered
 * pictures it makes. The fixture's run() sends a clip through the job into a sandboxed staging
 * folder, and failure() wraps it to turn a ToolError into its sentence. Clips whose frames show
 * their own number let a test read back which frame was taken, and so whether the requested time
 * was met. Further tests compare JPEG bytes, hold a rotated picture against ffmpeg's, and look at
 * what stays on disk after a failure or a cancellation.
 */
#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Support/ExternalTools.h"
#include "Support/FrameCounter.h"
#include "Support/MediaFixtures.h"
#include "Support/ProgressLog.h"
#include "Support/TestSandbox.h"
#include "Tools/Video/ExtractFrames/ExtractFramesJob.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// No duration is filled in here, so the times at which frames are taken cannot come from this
// helper.
FileItem itemFor(const QString &path)
{
    return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(path), FileKind::video, QFileInfo(path).size());
}

class ExtractFramesJobTest : public TestSandbox {
protected:
    QString staging()
    {
        const QString folder = path(QStringLiteral("staging"));
        QDir().mkpath(folder);
        return folder;
    }

    JobOutput run(const QString &source, const ExtractFramesOptions &options, const ProgressCallback &progress = {},
                  const CancelToken &cancel = CancelToken::none())
    {
        return ExtractFramesJob(itemFor(source), options).run(QUrl::fromLocalFile(staging()), progress, cancel);
    }

    // Returns the sentence of a ToolError, or an empty string when the run succeeds, so comparing
    // the result with a sentence also catches a missing failure. Other exceptions pass through and
    // fail the test.
    QString failure(const QString &source, const ExtractFramesOptions &options)
    {
        try {
            run(source, options);
        } catch (const ToolError &error) {
            return error.userMessage();
        }
        return {};
    }

    // Hidden entries are asked for by name because QDir otherwise leaves them out, and a leftover
    // temporary dot file should count too.
    bool stagingIsEmpty() { return QDir(staging()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }
};

// The selection decides which of interval and count has an effect; the other one is a filler, such
// as the count of 0 in the interval case.
struct CounterCase {
    const char *name;
    FrameSelection selection;
    double interval;
    int count;
    /// The frame numbers (25 a second) showing at each time: the last frame at or before it.
    QList<int> shown;
};

class ExtractFramesCounterTest : public ExtractFramesJobTest, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(ExtractFramesCounterTest, EachNumberedFileShowsTheFrameAtItsTime)
{
    const CounterCase &c = GetParam();
    ExtractFramesOptions options;
    options.selection = c.selection;
    options.intervalSeconds = c.interval;
    options.frameCount = c.count;
    ProgressLog progress;
    const JobOutput output = run(FrameCounter::clip(), options, progress.sink());

    const QDir folder(output.url.toLocalFile());
    const QString base = ExtractFramesJob::baseName(itemFor(FrameCounter::clip()));
    EXPECT_EQ(folder.dirName(), base + QStringLiteral(" frames"));
    // Sorting by name gives the order of time because the numbers are padded with zeros to four
    // digits; without padding, 10 would sort before 2.
    const QStringList files = folder.entryList(QDir::Files, QDir::Name);
    // The loop below indexes the expected frames by file position, so a different number of files
    // has to end the test here.
    ASSERT_EQ(files.size(), c.shown.size());
    qint64 total = 0;
    for (qsizetype i = 0; i < files.size(); ++i) {
        // Numbering starts at 1: the file at index 0 ends in "-0001.png".
        EXPECT_EQ(files[i], QStringLiteral("%1-%2.png").arg(base).arg(i + 1, 4, 10, QLatin1Char('0')));
        const QImage image(folder.filePath(files[i]));
        EXPECT_EQ(image.size(), QSize(160, 120));
        EXPECT_EQ(FrameCounter::numberShown(image), c.shown[i]) << files[i].toStdString();
        total += QFileInfo(folder.filePath(files[i])).size();
    }
    // For a folder the reported size is the sum of the pictures in it.
    EXPECT_EQ(output.byteSize, total);
    ASSERT_FALSE(progress.values.isEmpty());
    // Progress moves by whole frames: with five frames the first report is 1 / 5 = 0.2, not a 0 at
    // the start.
    EXPECT_DOUBLE_EQ(progress.values.first(), 1.0 / double(c.shown.size()));
    EXPECT_DOUBLE_EQ(progress.values.last(), 1.0);
}

// Both cases use a clip of 1 s. Interval times start at 0 and stop before the end, so 1.0 s is not
// asked for. A count of 5 splits the clip into fifths and takes the middle of each, (i + 0.5) / 5
// s.
INSTANTIATE_TEST_SUITE_P(
    Selections, ExtractFramesCounterTest,
    ::testing::Values(
        // 0, 0.2, … 0.8 s: frames 0, 5, 10, 15, 20 (a key frame every 10: 5 and 15 need decoding from one).
        CounterCase{"EveryFifth", FrameSelection::interval, 0.2, 0, {0, 5, 10, 15, 20}},
        // 0.1, 0.3, … 0.9 s fall between frames: 2.5 → 2, 7.5 → 7, 12.5 → 12, 17.5 → 17, 22.5 → 22.
        CounterCase{"FiveMiddles", FrameSelection::count, 1, 5, {2, 7, 12, 17, 22}}),
    [](const ::testing::TestParamInfo<CounterCase> &info) { return std::string(info.param.name); });

TEST_F(ExtractFramesJobTest, JpegFramesUseTheClampedQuality)
{
    // Writes a single JPEG into a folder of its own and returns its bytes. The separate folders
    // are needed because each call produces the same file name.
    const auto writeWith = [&](double quality, const QString &folder) {
        ExtractFramesOptions options;
        options.format = FrameImageFormat::jpeg;
        options.selection = FrameSelection::count;
        options.frameCount = 1;
        options.jpegQuality = quality;
        const JobOutput output = ExtractFramesJob(itemFor(MediaFixtures::h264Silent()), options)
                                     .run(QUrl::fromLocalFile(path(folder)), {}, CancelToken::none());
        const QString base = ExtractFramesJob::baseName(itemFor(MediaFixtures::h264Silent()));
        QFile file(QDir(output.url.toLocalFile()).filePath(base + QStringLiteral("-0001.jpg")));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        return file.readAll();
    };
    for (const QString &folder : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")})
        QDir().mkpath(path(folder));
    const QByteArray best = writeWith(1.0, QStringLiteral("a"));
    const QByteArray worst = writeWith(0.0, QStringLiteral("b"));
    // FF D8 is the marker that opens a JPEG file, so this checks the content and not just the
    // suffix.
    EXPECT_TRUE(best.startsWith("\xFF\xD8"));
    // This must hold for the next two checks to mean anything: if quality had no effect, the
    // clamped results would match anyway.
    EXPECT_GT(best.size(), worst.size());
    // Out-of-range values must act exactly like the nearest limit, 1.5 like 1.0 and -0.2 like 0.0,
    // down to identical bytes.
    EXPECT_EQ(writeWith(1.5, QStringLiteral("c")), best);
    EXPECT_EQ(writeWith(-0.2, QStringLiteral("d")), worst);
}

TEST_F(ExtractFramesJobTest, ARotatedVideoGivesUprightPortraitFrames)
{
    ExtractFramesOptions options;
    options.selection = FrameSelection::count;
    options.frameCount = 1;
    const JobOutput output = run(FrameCounter::rotatedClip(), options);
    const QString base = ExtractFramesJob::baseName(itemFor(FrameCounter::rotatedClip()));
    const QImage frame(QDir(output.url.toLocalFile()).filePath(base + QStringLiteral("-0001.png")));
    // Width and height are swapped against the 160×120 of the unrotated clip. The test stops on
    // another size because the pixels read below lie within 120×160.
    ASSERT_EQ(frame.size(), QSize(120, 160));

    // A count of 1 takes the middle of the 1 s clip, so the reference is cut at the same 0.5 s.
    const QString reference = path(QStringLiteral("reference.png"));
    // ffmpeg turns pictures by the display matrix itself: its upright picture is the reference.
    ASSERT_TRUE(ExternalTools::ffmpeg({"-ss", "0.5", "-i", FrameCounter::rotatedClip(), "-frames:v", "1", reference}));
    const QImage expected(reference);
    ASSERT_EQ(expected.size(), frame.size());
    // The points lie near the middle of the top, bottom, left and right edges, so a picture turned
    // the wrong way has its edges swapped. The 16 grey levels leave room for small differences in
    // colour conversion.
    for (const QPoint point : {QPoint(60, 10), QPoint(60, 150), QPoint(10, 80), QPoint(110, 80)})
        EXPECT_NEAR(qGray(frame.pixel(point)), qGray(expected.pixel(point)), 16) << point.x() << "," << point.y();
}

TEST_F(ExtractFramesJobTest, FailsWithItsSentencesAndCreatesNoFolder)
{
    EXPECT_EQ(failure(MediaFixtures::sineWav(), {}), QStringLiteral("This file has no video to take frames from."));
    EXPECT_EQ(failure(MediaFixtures::notMedia(root()), {}),
              QStringLiteral("This file has no video to take frames from."));
    // A raw H.264 stream states no duration.
    const QString raw = MediaFixtures::clip(QStringLiteral("raw.h264"), MediaFixtures::videoSource(1.0)
                                                                            + QStringList{"-c:v", "libx264", "-f", "h264"});
    // The stream does hold video, so the sentence differs from the two above: without a duration
    // there are no times to take frames at.
    EXPECT_EQ(failure(raw, {}), QStringLiteral("There are no frames to extract."));
    EXPECT_TRUE(stagingIsEmpty());
}

TEST_F(ExtractFramesJobTest, CancellingStopsBeforeTheNextFrame)
{
    CancelToken cancel;
    ProgressLog progress;
    const ProgressCallback sink = progress.sink();
    ExtractFramesOptions options;
    // Ten frames in 1 s, so each finished frame adds 0.1 to the progress.
    options.intervalSeconds = 0.1;
    EXPECT_THROW(run(FrameCounter::clip(), options,
                     [&](double value) {
                         // The value is recorded before the token is cancelled, so the 0.3 that
                         // triggers the cancellation is still in the log.
                         sink(value);
                         if (value >= 0.3)
                             cancel.cancel();
                     },
                     cancel),
                 Cancelled);
    // No fourth value may follow, which shows that the token is looked at between frames. The
    // exact comparison works because 1, 2 and 3 divided by 10 give the same doubles as these
    // literals.
    EXPECT_EQ(progress.values, (QList<double>{0.1, 0.2, 0.3}));
    // The exception leaves no JobOutput to ask, so the folder is found by its expected name. The
    // three frames finished before the cancellation stay in it; the job does not remove them.
    const QDir folder(QDir(staging()).filePath(ExtractFramesJob::outputName(itemFor(FrameCounter::clip()))));
    EXPECT_EQ(folder.entryList(QDir::Files).size(), 3);
}

} // namespace
