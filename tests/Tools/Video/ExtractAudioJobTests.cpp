/*
 * Runs the audio extraction job on small generated clips and checks what it writes with outside
 * tools. The first test needs no media: it builds jobs and items in memory to check size
 * estimates, output names and the list of formats. The other tests share a fixture whose run()
 * sends a clip through the job into a staging folder inside the sandbox and hands back the path of
 * the result, which ffprobe then describes. Failures and cancellation leave run() as exceptions,
 * so those tests catch them around the call.
 */
#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Support/ExternalTools.h"
#include "Support/MediaFixtures.h"
#include "Support/ProgressLog.h"
#include "Support/TestSandbox.h"
#include "Tools/Video/ExtractAudio/ExtractAudioJob.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <limits>

namespace {

// The file need not exist: QFileInfo gives size 0 for a missing path, which lets the tests of
// names and estimates use made-up ones. Without a duration the item carries an empty optional.
FileItem itemFor(const QString &path, std::optional<double> duration = std::nullopt)
{
    FileItem item(QUuid::createUuid(), QUrl::fromLocalFile(path), FileKind::video, QFileInfo(path).size());
    item.durationSeconds = duration;
    return item;
}

/// 1 s of 160×120 video with a sine of `channels` at `rate`, its sound encoded with `codec`, in `name`.
QString videoWithSound(const QString &name, int rate, int channels, const QString &codec)
{
    // The inputs come first because ffmpeg applies options to the file that follows them: -ac, the
    // codecs and -shortest must stand after the sources to act on the output.
    return MediaFixtures::clip(name, MediaFixtures::videoSource(1.0) + MediaFixtures::sineSource(1.0, rate)
                                         + QStringList{"-ac", QString::number(channels), "-c:v", "libx264",
                                                       "-pix_fmt", "yuv420p", "-c:a", codec, "-shortest"});
}

/// The size and digest of every packet of the first audio stream (times may be shifted by a copy).
QList<QByteArrayList> audioPackets(const QString &path)
{
    QList<QByteArrayList> packets;
    // The first four columns of a row are dropped, so packets that were copied but moved in time
    // still compare equal.
    for (const QByteArrayList &row : ExternalTools::copiedPacketRows(path, QStringLiteral("0:a:0")))
        packets << row.mid(4);
    return packets;
}

TEST(ExtractAudioOptionsTest, EstimatesAndNames)
{
    // The byte counts are for 60 s. M4A: 1,200,000 / 60 = 20,000 bytes a second, or 160 kbit/s.
    // WAV: 44,100 samples × 2 channels × 2 bytes × 60 = 10,584,000. MP3 at vbrHigh: 23,750 bytes a
    // second, or 190 kbit/s. MP3 at cbr320: 40,000 bytes a second, or 320 kbit/s.
    struct Case {
        ExtractAudioOptions options;
        qint64 bytes;
    };
    for (const Case &c : {Case{{ExtractAudioFormat::m4a, Mp3Preset::vbrHigh}, 1'200'000},
                          Case{{ExtractAudioFormat::wav, Mp3Preset::cbr320}, 10'584'000},
                          Case{{ExtractAudioFormat::mp3, Mp3Preset::vbrHigh}, 1'425'000},
                          Case{{ExtractAudioFormat::mp3, Mp3Preset::cbr320}, 2'400'000}}) {
        FileItem item = itemFor(QStringLiteral("/v/Interview.mov"), 60);
        // An arbitrary source size, unlike any of the estimates, so that a result of 777 can only
        // be the fallback.
        item.byteSize = 777;
        EXPECT_EQ(ExtractAudioJob(item, c.options, HelperPrograms()).estimatedOutputBytes(), c.bytes);
        // A missing, zero or NaN duration gives nothing to multiply a bit rate by, so the estimate
        // falls back to the size of the source, whatever the format.
        for (const std::optional<double> unknown : {std::optional<double>(), std::optional<double>(0.0),
                                                    std::optional<double>(std::numeric_limits<double>::quiet_NaN())}) {
            item.durationSeconds = unknown;
            EXPECT_EQ(ExtractAudioJob(item, c.options, HelperPrograms()).estimatedOutputBytes(), 777);
        }
    }
    const FileItem interview = itemFor(QStringLiteral("/v/Interview.mov"));
    EXPECT_EQ(ExtractAudioJob::outputName(interview, ExtractAudioFormat::mp3), QStringLiteral("Interview.mp3"));
    EXPECT_EQ(ExtractAudioJob::outputName(interview, ExtractAudioFormat::wav), QStringLiteral("Interview.wav"));
    // Only the last suffix is replaced: "clip.final.mov" keeps its inner dot. A name without a
    // suffix, as in the next check, gets one added.
    EXPECT_EQ(ExtractAudioJob::outputName(itemFor(QStringLiteral("/v/clip.final.mov")), ExtractAudioFormat::m4a),
              QStringLiteral("clip.final.m4a"));
    EXPECT_EQ(ExtractAudioJob::outputName(itemFor(QStringLiteral("/v/clip")), ExtractAudioFormat::m4a),
              QStringLiteral("clip.m4a"));

    // List equality also compares positions, so adding or reordering a format has to be matched
    // here.
    EXPECT_EQ(ExtractAudioFormats::all(),
              (QList<ExtractAudioFormat>{ExtractAudioFormat::m4a, ExtractAudioFormat::mp3, ExtractAudioFormat::wav}));
    EXPECT_EQ(ExtractAudioFormats::fromString(QStringLiteral("wav")), ExtractAudioFormat::wav);
    // An unknown name gives an empty result, not a default format.
    EXPECT_FALSE(ExtractAudioFormats::fromString(QStringLiteral("aiff")));
    EXPECT_EQ(ExtractAudioFormats::title(ExtractAudioFormat::m4a), QStringLiteral("M4A"));
    EXPECT_TRUE(ExtractAudioFormats::usesMp3Preset(ExtractAudioFormat::mp3));
    EXPECT_FALSE(ExtractAudioFormats::usesMp3Preset(ExtractAudioFormat::wav));
}

class ExtractAudioJobTest : public TestSandbox {
protected:
    // mkpath also succeeds when the folder is already there, so tests can call this repeatedly and
    // get the same folder with its contents.
    QString staging()
    {
        const QString folder = path(QStringLiteral("staging"));
        QDir().mkpath(folder);
        return folder;
    }

    // Lets the job's exceptions through to the caller; the size check is reached only when the job
    // returns. The MP3 preset is fixed at cbr128, so tests choose just the format.
    QString run(const QString &source, ExtractAudioFormat format, const ProgressCallback &progress = {},
                const CancelToken &cancel = CancelToken::none())
    {
        const JobOutput output = ExtractAudioJob(itemFor(source), {format, Mp3Preset::cbr128}, HelperPrograms())
                                     .run(QUrl::fromLocalFile(staging()), progress, cancel);
        // The size the job reports must be that of the finished file on disk, which is checked
        // here for each successful run.
        EXPECT_EQ(output.byteSize, QFileInfo(output.url.toLocalFile()).size());
        return output.url.toLocalFile();
    }
};

TEST_F(ExtractAudioJobTest, AacLcSoundIsCopiedIntoAnAudioOnlyM4a)
{
    const QString source = MediaFixtures::h264WithAudio();
    ProgressLog progress;
    const QString output = run(source, ExtractAudioFormat::m4a, progress.sink());

    const QJsonObject probe = ExternalTools::ffprobe(output);
    // ffprobe names the whole MP4 family in one comma-separated string, so the test looks for
    // "m4a" inside it instead of comparing the full text.
    EXPECT_TRUE(probe[QStringLiteral("format")].toObject()[QStringLiteral("format_name")].toString().contains(
        QStringLiteral("m4a")));
    EXPECT_TRUE(ExternalTools::firstStream(probe, QStringLiteral("video")).isEmpty());
    const QList<QByteArrayList> copied = audioPackets(output);
    // Two empty lists would compare equal, so the test stops here if no packets were read.
    ASSERT_FALSE(copied.isEmpty());
    // Equal sizes and digests in the same order show that the sound was copied; encoding it again
    // would change the packets.
    EXPECT_EQ(copied, audioPackets(source));
    ASSERT_FALSE(progress.values.isEmpty());
    EXPECT_DOUBLE_EQ(progress.values.last(), 1.0);
}

TEST_F(ExtractAudioJobTest, OtherSoundIsEncodedAsAacLc)
{
    // PCM sound is not AAC, so this source forces the encoding path that the copy test above does
    // not take.
    const QString output = run(videoWithSound(QStringLiteral("pcm-sound.mov"), 48'000, 2, QStringLiteral("pcm_s16le")),
                               ExtractAudioFormat::m4a);
    const QJsonObject audio = ExternalTools::firstStream(output, QStringLiteral("audio"));
    EXPECT_EQ(audio[QStringLiteral("codec_name")].toString(), QStringLiteral("aac"));
    EXPECT_EQ(audio[QStringLiteral("profile")].toString(), QStringLiteral("LC"));
    EXPECT_TRUE(ExternalTools::firstStream(output, QStringLiteral("video")).isEmpty());
}

// One source layout and the channel count its WAV must have. The name serves both as the clip's
// file name and as the suffix of the test name, so it must be unique and made of letters, digits
// or underscores.
struct WavCase {
    const char *name;
    int rate;
    int channels;
    const char *codec;
    int expectedChannels;
};

class ExtractWavTest : public ExtractAudioJobTest, public ::testing::WithParamInterface<WavCase> {};

TEST_P(ExtractWavTest, KeepsTheRateAndAtMostTwoChannelsIn16Bits)
{
    const WavCase &c = GetParam();
    const QString source = videoWithSound(QStringLiteral("%1.mov").arg(QString::fromUtf8(c.name)), c.rate,
                                          c.channels, QString::fromUtf8(c.codec));
    const QString output = run(source, ExtractAudioFormat::wav);
    const QJsonObject audio = ExternalTools::firstStream(output, QStringLiteral("audio"));
    EXPECT_EQ(audio[QStringLiteral("codec_name")].toString(), QStringLiteral("pcm_s16le"));
    // ffprobe writes the sample rate and the duration as JSON strings but the channel count as a
    // number. Calling toInt() straight on the string value would give 0.
    EXPECT_EQ(audio[QStringLiteral("sample_rate")].toString().toInt(), c.rate);
    EXPECT_EQ(audio[QStringLiteral("channels")].toInt(), c.expectedChannels);
    // An AAC frame of 1024 samples lasts about 0.046 s at 22,050 Hz, so the 0.05 s tolerance still
    // accepts a length that is one frame off.
    EXPECT_NEAR(audio[QStringLiteral("duration")].toString().toDouble(), 1.0, 0.05);
}

// The expected count is the smaller of the source's channels and 2: six are mixed down to two,
// while one stays one and is not doubled. The three rates differ so that resampling to a fixed
// rate would show.
INSTANTIATE_TEST_SUITE_P(Layouts, ExtractWavTest,
                         ::testing::Values(WavCase{"surround", 48'000, 6, "pcm_s16le", 2},
                                           WavCase{"mono", 22'050, 1, "aac", 1},
                                           WavCase{"stereo", 44'100, 2, "aac", 2}),
                         [](const ::testing::TestParamInfo<WavCase> &info) { return std::string(info.param.name); });

TEST_F(ExtractAudioJobTest, Mp3GoesThroughTheLameHelper)
{
    if (!QFileInfo(QStringLiteral("/usr/bin/lame")).isExecutable())
        GTEST_SKIP() << "the lame program is not installed";
    ProgressLog progress;
    const QString output = run(MediaFixtures::h264WithAudio(), ExtractAudioFormat::mp3, progress.sink());
    // At most 0.9 while the sound is decoded, 1.0 once the helper has written the file.
    ASSERT_GE(progress.values.size(), 2);
    // The bound i + 1 leaves out the last value, which is checked on its own below. Having at
    // least two values guarantees that this loop checks something.
    for (qsizetype i = 0; i + 1 < progress.values.size(); ++i)
        EXPECT_LE(progress.values[i], 0.9);
    EXPECT_DOUBLE_EQ(progress.values.last(), 1.0);
    const QJsonObject audio = ExternalTools::firstStream(output, QStringLiteral("audio"));
    EXPECT_EQ(audio[QStringLiteral("codec_name")].toString(), QStringLiteral("mp3"));
    EXPECT_EQ(audio[QStringLiteral("channels")].toInt(), 2);
    EXPECT_TRUE(ExternalTools::firstStream(output, QStringLiteral("video")).isEmpty());
}

// Each run should throw, so reaching the line after it is itself a failure. An exception of
// another type is not caught here and fails the test too.
TEST_F(ExtractAudioJobTest, AVideoWithoutSoundFailsInEveryFormatAndWritesNothing)
{
    for (const ExtractAudioFormat format : ExtractAudioFormats::all()) {
        try {
            run(MediaFixtures::h264Silent(), format);
            ADD_FAILURE() << "no failure for " << ExtractAudioFormats::toString(format).toStdString();
        } catch (const ToolError &error) {
            EXPECT_EQ(error.userMessage(), QStringLiteral("This video has no audio to extract."));
        }
    }
    // A file that is no media at all must get a different sentence from a readable video without
    // sound.
    try {
        run(MediaFixtures::notMedia(root()), ExtractAudioFormat::wav);
        ADD_FAILURE() << "no failure for a text file";
    } catch (const ToolError &error) {
        EXPECT_EQ(error.userMessage(), QStringLiteral("Pellovane couldn't read this video."));
    }
    // The four failing runs, three formats and the text file, share one staging folder, so this
    // single check at the end covers what any of them left behind.
    EXPECT_TRUE(QDir(staging()).isEmpty());
}

TEST_F(ExtractAudioJobTest, CancellingStopsTheExtraction)
{
    // The token is cancelled before the job starts, so the job must notice it without a progress
    // report to prompt it: the callback passed here is empty. Both the copying and the decoding
    // formats are tried, and a ToolError in place of Cancelled would fail.
    for (const ExtractAudioFormat format : {ExtractAudioFormat::m4a, ExtractAudioFormat::wav}) {
        CancelToken cancel;
        cancel.cancel();
        EXPECT_THROW(run(MediaFixtures::h264WithAudio(), format, {}, cancel), Cancelled)
            << ExtractAudioFormats::toString(format).toStdString();
    }
}

} // namespace
