/*
 * Writes GIFs from video clips with GifEncoder, then reads them back through ffprobe, decoded
 * frames or raw bytes to compare them with what the clip shows at the requested times. The timing,
 * rotation and dithering cases go through write(), which appends one run of frames and finishes
 * the file. The others drive the encoder directly, since they check runs that stop early and
 * encoders that end before finish(). Files a test makes lie in its sandbox, and a GIF is examined
 * for frames only after finish().
 */
#include "Platform/Core/CancelToken.h"
#include "Platform/Media/GifEncoder.h"
#include "Platform/Media/MediaError.h"
#include "Support/ExternalTools.h"
#include "Support/FrameCounter.h"
#include "Support/MediaFixtures.h"
#include "Support/TestSandbox.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

/// The loop count of a GIF's NETSCAPE2.0 application extension, read from the bytes; absent without one.
std::optional<int> loopCount(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    const qsizetype at = bytes.indexOf("NETSCAPE2.0");
    // The name takes 11 bytes, followed by a sub-block length of 3, the id 1 and two count bytes,
    // so 15 bytes from the start of the name must exist before any is indexed.
    if (at < 0 || at + 15 > bytes.size() || bytes[at + 11] != 3 || bytes[at + 12] != 1)
        return std::nullopt;
    // The count is little-endian: bytes 5 and 1 give 5 + 256 = 261. A stored 0 means looping
    // forever, which differs from having no extension at all.
    return quint8(bytes[at + 13]) | quint8(bytes[at + 14]) << 8;
}

/// The delay of each frame in hundredths of a second, as ffprobe reads the GIF's packets.
QList<int> delays(const QString &path)
{
    const ExternalTools::Result result = ExternalTools::runOrFail(
        QStringLiteral("ffprobe"),
        {"-v", "error", "-select_streams", "v", "-show_entries", "packet=duration", "-of", "csv=p=0", path});
    QList<int> values;
    for (const QByteArray &line : result.standardOutput.split('\n')) {
        // ffprobe ends its output with a newline, so the split leaves an empty last piece that
        // would otherwise count as a frame with delay 0.
        if (!line.trimmed().isEmpty())
            values.append(line.trimmed().toInt());
    }
    return values;
}

// Appends one run of frames and finishes the GIF. A wrong count is a non-fatal failure, so
// finish() still runs and the caller's checks see a complete file.
void write(const QString &source, const QString &gif, QSize size, double fps, double start, int count,
           int expectedAppended)
{
    GifEncoder encoder(gif, size, fps);
    EXPECT_EQ(encoder.appendFrames(source, start, count, {}, CancelToken::none()), expectedAppended);
    encoder.finish();
}

// One row of the timing test: start is in seconds into the clip, and count is how many frames to
// ask for at fps.
struct Timing {
    double fps;
    double start;
    int count;
};

// The parameter serves TEST_P only. The TEST_F cases below share the fixture for its sandbox and
// must not call GetParam(), which has no value there.
class GifEncoderTimingTest : public TestSandbox, public ::testing::WithParamInterface<Timing> {};

TEST_P(GifEncoderTimingTest, WritesEveryFrameShowingAtItsTimeWithWholeHundredthDelays)
{
    const Timing timing = GetParam();
    const QString gif = path(QStringLiteral("counter.gif"));
    write(FrameCounter::clip(), gif, QSize(80, 60), timing.fps, timing.start, timing.count, timing.count);

    const QJsonObject stream = ExternalTools::firstStream(gif, QStringLiteral("video"));
    EXPECT_EQ(stream[QStringLiteral("codec_name")].toString(), QStringLiteral("gif"));
    EXPECT_EQ(stream[QStringLiteral("width")].toInt(), 80);
    EXPECT_EQ(stream[QStringLiteral("height")].toInt(), 60);
    // Zero is the endless loop; an absent extension gives nullopt and fails here too.
    EXPECT_EQ(loopCount(gif), 0);

    const QList<int> frameDelays = delays(gif);
    ASSERT_EQ(frameDelays.size(), timing.count);
    int total = 0;
    for (const int delay : frameDelays) {
        // A GIF delay is a whole number of hundredths, so each one must be the exact frame time
        // rounded down or up. At 12 fps that is 8.33, so 8 or 9; at 10 fps both bounds are 10.
        EXPECT_GE(delay, int(std::floor(100 / timing.fps)));
        EXPECT_LE(delay, int(std::ceil(100 / timing.fps)));
        total += delay;
    }
    // Rounding must not build up over the run. Five frames at 7 fps last 71.43 hundredths, so the
    // delays have to add up to 71, whereas five delays of 14 would give 70.
    EXPECT_EQ(total, std::lround(timing.count * 100 / timing.fps));

    const QList<QImage> frames = FrameCounter::decodedFrames(gif, QSize(80, 60));
    ASSERT_EQ(frames.size(), timing.count);
    for (int i = 0; i < timing.count; ++i) {
        // The frame showing at start + i / fps: the last of the 25 a second whose time is at or before it.
        const int expected = std::min(24, int(std::floor((timing.start + i / timing.fps) * 25 + 1e-9)));
        EXPECT_EQ(FrameCounter::numberShown(frames[i]), expected) << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, GifEncoderTimingTest,
                         ::testing::Values(Timing{10, 0, 10},   // every delay 10
                                           Timing{12, 0.05, 12}, // delays of 8 and 9 adding up to 100
                                           Timing{7, 0.3, 5},    // mid-frame times after a key frame
                                           Timing{5, 0.9, 3},    // times past the last frame show the last
                                           Timing{12, 0, 1}));   // one frame

TEST_F(GifEncoderTimingTest, DrawsARotatedTrackUpright)
{
    const QString gif = path(QStringLiteral("portrait.gif"));
    // The size is given as it looks after turning, 60 wide and 80 high.
    write(FrameCounter::rotatedClip(), gif, QSize(60, 80), 5, 0, 2, 2);

    const QList<QImage> frames = FrameCounter::decodedFrames(gif, QSize(60, 80));
    const QString reference = path(QStringLiteral("reference.png"));
    // ffmpeg turns pictures by the display matrix itself: its upright picture is the reference.
    ASSERT_TRUE(ExternalTools::ffmpeg({"-i", FrameCounter::rotatedClip(), "-frames:v", "1", "-s", "60x80", reference}));
    const QImage expected = QImage(reference).convertToFormat(QImage::Format_Grayscale8);
    ASSERT_EQ(frames.size(), 2);
    const QImage grey = frames[0].convertToFormat(QImage::Format_Grayscale8);
    ASSERT_EQ(expected.size(), grey.size());
    // One point near the middle of each edge: top, bottom, left, right. The tolerance of 24 grey
    // levels leaves room for the GIF's limited palette and its dithering.
    for (const QPoint point : {QPoint(30, 5), QPoint(30, 75), QPoint(5, 40), QPoint(55, 40)})
        EXPECT_NEAR(qGray(grey.pixel(point)), qGray(expected.pixel(point)), 24) << point.x() << "," << point.y();
}

TEST_F(GifEncoderTimingTest, DithersAGradientInsteadOfBandingIt)
{
    // Quantiser 0 and full-resolution chroma keep the encoder from blurring the gradient, so what
    // the test measures comes from the palette mapping.
    const QString source = MediaFixtures::clip(
        QStringLiteral("gradient.mp4"),
        {"-f", "lavfi", "-i", "color=s=160x120:r=25:d=0.2,format=rgb24,geq=r=X*255/W:g=Y*255/H:b=255-X*255/W",
         "-c:v", "libx264", "-qp", "0", "-pix_fmt", "yuv444p"});
    const QString gif = path(QStringLiteral("gradient.gif"));
    write(source, gif, QSize(160, 120), 5, 0, 1, 1);
    const QString reference = path(QStringLiteral("gradient.png"));
    ASSERT_TRUE(ExternalTools::ffmpeg({"-i", source, "-frames:v", "1", reference}));

    const QList<QImage> frames = FrameCounter::decodedFrames(gif, QSize(160, 120));
    ASSERT_EQ(frames.size(), 1);
    const QImage expected = QImage(reference).convertToFormat(QImage::Format_RGB888);
    const QImage actual = frames[0].convertToFormat(QImage::Format_RGB888);
    ASSERT_EQ(actual.size(), expected.size());
    // Far more colours than a palette holds: mapped without dithering they fall into flat bands (runs of one
    // colour about 7 pixels long here), dithered they alternate while each 8×8 block keeps its mean colour.
    double runs = 0;
    int runCount = 0;
    for (int y = 0; y < actual.height(); ++y) {
        int run = 1;
        for (int x = 1; x < actual.width(); ++x) {
            if (actual.pixel(x, y) == actual.pixel(x - 1, y)) {
                ++run;
                continue;
            }
            runs += run;
            ++runCount;
            run = 1;
        }
        // The last run of a row has no following change to close it, so it is added here. Runs
        // never cross rows.
        runs += run;
        ++runCount;
    }
    // The mean is pixels divided by runs. Bands 7 pixels long make about 23 runs in a row of 160,
    // while staying below 3.0 takes more than 53.
    EXPECT_LT(runs / runCount, 3.0);

    double blockError = 0;
    int blocks = 0;
    for (int by = 0; by < 120; by += 8) {
        for (int bx = 0; bx < 160; bx += 8) {
            // The differences keep their sign while they add up over a block, so dither noise
            // cancels: one pixel 10 too bright and another 10 too dark leave 0. A shift of the
            // whole block by 2 stays as an error of 2.
            double difference[3] = {0, 0, 0};
            for (int y = by; y < by + 8; ++y) {
                for (int x = bx; x < bx + 8; ++x) {
                    const QRgb a = actual.pixel(x, y);
                    const QRgb e = expected.pixel(x, y);
                    difference[0] += qRed(a) - qRed(e);
                    difference[1] += qGreen(a) - qGreen(e);
                    difference[2] += qBlue(a) - qBlue(e);
                }
            }
            for (const double channel : difference) {
                blockError += std::abs(channel) / 64;
                // Counts each channel of each block, 20 × 15 × 3 = 900 in all, so the limit is on
                // the mean error per channel.
                ++blocks;
            }
        }
    }
    EXPECT_LT(blockError / blocks, 1.5);
}

TEST_F(GifEncoderTimingTest, LeavesOutTheFramesAfterTheDataEndsAndReportsNoneWhenNothingIsRead)
{
    const QString cut = MediaFixtures::cutShortClip(root());
    const QString partial = path(QStringLiteral("partial.gif"));
    {
        GifEncoder encoder(partial, QSize(80, 60), 2);
        // Twenty frames at 2 fps ask for ten seconds, more than the cut file can deliver. The
        // encoder returns how many it wrote instead of throwing.
        const int appended = encoder.appendFrames(cut, 0, 20, {}, CancelToken::none());
        EXPECT_GT(appended, 0);
        EXPECT_LT(appended, 20);
        encoder.finish();
        EXPECT_EQ(delays(partial).size(), appended);
    }
    const QString none = path(QStringLiteral("none.gif"));
    {
        GifEncoder encoder(none, QSize(80, 60), 2);
        // Starting at 8 seconds, past what can be read, gives 0 frames. The encoder then goes out
        // of scope unfinished, and the check after the block expects no file.
        EXPECT_EQ(encoder.appendFrames(cut, 8, 2, {}, CancelToken::none()), 0);
    }
    EXPECT_FALSE(QFileInfo::exists(none));
}

TEST_F(GifEncoderTimingTest, AnUnfinishedGifIsRemovedOrEmptiedAndAnExistingFileIsNeverReplaced)
{
    const QString created = path(QStringLiteral("cancelled.gif"));
    {
        GifEncoder encoder(created, QSize(80, 60), 10);
        CancelToken cancel;
        int reports = 0;
        // The third progress report cancels. The count staying at 3 shows that no further frame is
        // reported before Cancelled is thrown.
        EXPECT_THROW(encoder.appendFrames(FrameCounter::clip(), 0, 10,
                                          [&](double) {
                                              if (++reports == 3)
                                                  cancel.cancel();
                                          },
                                          cancel),
                     Cancelled);
        EXPECT_EQ(reports, 3);
    }
    EXPECT_FALSE(QFileInfo::exists(created));

    // An encoder moved over an unfinished one ends that one's GIF too.
    const QString first = path(QStringLiteral("first.gif"));
    const QString second = path(QStringLiteral("second.gif"));
    {
        GifEncoder encoder(first, QSize(80, 60), 10);
        // The new encoder exists before the old one is let go, and the moved-from temporary is
        // destroyed straight after. That must not remove the second GIF, which the encoder goes on
        // to write.
        encoder = GifEncoder(second, QSize(80, 60), 10);
        EXPECT_FALSE(QFileInfo::exists(first));
        EXPECT_EQ(encoder.appendFrames(FrameCounter::clip(), 0, 1, {}, CancelToken::none()), 1);
        encoder.finish();
    }
    EXPECT_EQ(delays(second).size(), 1);

    const QString given = writeFile(QStringLiteral("given.gif"), {});
    QFile::setPermissions(given, QFile::ReadOwner | QFile::WriteOwner);
    {
        // This target accepts a file that already exists but is empty. Two frames go in without
        // finish(), and its size must be 0 again once the encoder is gone, with no read access
        // added for group or others.
        GifEncoder encoder(given, QSize(80, 60), 10, GifEncoder::Target::existingEmptyFile);
        EXPECT_EQ(encoder.appendFrames(FrameCounter::clip(), 0, 2, {}, CancelToken::none()), 2);
    }
    EXPECT_EQ(QFileInfo(given).size(), 0);
    EXPECT_EQ(QFileInfo(given).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);

    const QString taken = writeFile(QStringLiteral("taken.gif"), "keep");
    try {
        // The constructor itself has to throw, before any frame is appended, so the next line is
        // reached only if it opened the file.
        GifEncoder encoder(taken, QSize(80, 60), 10);
        ADD_FAILURE() << "an existing file was opened for writing";
    } catch (const MediaError &error) {
        EXPECT_EQ(error.mediaStage(), MediaError::Stage::write);
    }
    QFile file(taken);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("keep"));
}

} // namespace
