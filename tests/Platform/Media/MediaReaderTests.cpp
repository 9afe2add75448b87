#include "Platform/Core/CancelToken.h"
#include "Platform/Media/MediaAsset.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaReader.h"

#include "Support/ExternalTools.h"
#include "Support/Measurements.h"
#include "Support/MediaFixtures.h"
#include "Support/TestSandbox.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using Measurements::meanDifference;

/// ffprobe's packet list of the first stream of `type` ("v" or "a"): pts and key flag.
QList<std::pair<qint64, bool>> probedPackets(const QString &path, const QString &type)
{
    const auto result = ExternalTools::runOrFail(
        QStringLiteral("ffprobe"), {"-v", "error", "-select_streams", type + ":0", "-show_entries",
                                    "packet=pts,flags", "-print_format", "json", path});
    QList<std::pair<qint64, bool>> packets;
    for (const QJsonValue &value : QJsonDocument::fromJson(result.standardOutput)["packets"].toArray()) {
        const QJsonObject packet = value.toObject();
        packets << std::pair{packet["pts"].toInteger(), packet["flags"].toString().startsWith(QLatin1Char('K'))};
    }
    return packets;
}

/// The first picture of `path` as the ffmpeg program decodes it (display matrix applied), extra filters
/// after.
QImage ffmpegPicture(const QString &path, const QString &output, const QString &filters = {})
{
    QStringList arguments{"-i", path, "-frames:v", "1"};
    if (!filters.isEmpty())
        arguments << "-vf" << filters;
    arguments << output;
    if (!ExternalTools::ffmpeg(arguments))
        return {};
    return QImage(output);
}

class MediaReaderTest : public TestSandbox {};

} // namespace

TEST_F(MediaReaderTest, VideoFramesCarryTheStreamTimestampsInOrder)
{
    const QString path = MediaFixtures::h264Silent();
    const MediaAsset asset = MediaAsset::open(path, CancelToken::none());
    const MediaTrack track = *asset.firstTrack(TrackKind::video);
    MediaReader reader = MediaReader::video(path, track.index, {PixelFormat::rgba, QSize(80, 60)}, CancelToken::none());

    QList<qint64> times;
    while (const std::optional<VideoFrame> frame = reader.nextVideoFrame()) {
        EXPECT_EQ(frame->size(), QSize(80, 60));
        EXPECT_EQ(frame->format(), PixelFormat::rgba);
        EXPECT_EQ(frame->time().timeBase, track.timeBase);
        times << frame->time().value;
    }
    QList<qint64> expected;
    for (const auto &packet : probedPackets(path, QStringLiteral("v")))
        expected << packet.first;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(times, expected);
    EXPECT_EQ(times.size(), 50);
}

// AVI stores no presentation times: with reordered pictures the decoder hands out the last one after the
// last packet, without a time of its own. It still follows the picture before it.
TEST_F(MediaReaderTest, TheLastPictureOfAReorderedAviFollowsTheOneBefore)
{
    const QString path = this->path(QStringLiteral("reordered.avi"));
    ASSERT_TRUE(ExternalTools::ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=160x120:r=24000/1001", "-frames:v", "24",
                                       "-c:v", "mpeg4", "-bf", "2", "-vtag", "XVID", path}));
    MediaReader reader = MediaReader::video(path, 0, {}, CancelToken::none());
    QList<qint64> times;
    while (const std::optional<VideoFrame> frame = reader.nextVideoFrame())
        times << frame->time().value;
    ASSERT_EQ(times.size(), 24);
    QList<qint64> expected; // one tick (one picture) apart, from where the container's first time puts them
    for (qint64 i = 0; i < 24; ++i)
        expected << times.first() + i;
    EXPECT_EQ(times, expected);
}

TEST_F(MediaReaderTest, VideoStartsAtTheFrameShowingAtTheStartAndStopsBeforeTheEnd)
{
    const QString path = MediaFixtures::h264Silent(); // 25 fps
    MediaReader reader = MediaReader::video(path, 0, {}, CancelToken::none());
    reader.setTimeRange(1.02, 1.5); // frame 25 (1.00 s) shows at 1.02 s
    QList<double> seconds;
    while (const std::optional<VideoFrame> frame = reader.nextVideoFrame())
        seconds << frame->time().seconds();
    ASSERT_FALSE(seconds.isEmpty());
    EXPECT_DOUBLE_EQ(seconds.first(), 1.0);
    EXPECT_NEAR(seconds.last(), 1.48, 1e-9);
    EXPECT_EQ(seconds.size(), 13);

    // Restarting earlier works on the same reader; a start past the end gives the last picture.
    reader.setTimeRange(0.0, 0.1);
    ASSERT_TRUE(reader.nextVideoFrame().has_value());
    reader.setTimeRange(60.0);
    const std::optional<VideoFrame> last = reader.nextVideoFrame();
    ASSERT_TRUE(last.has_value());
    EXPECT_NEAR(last->time().seconds(), 1.96, 1e-9);
    EXPECT_FALSE(reader.nextVideoFrame().has_value());
}

TEST_F(MediaReaderTest, AdvancingReadsOnToTheFrameShowingAtTheNewStart)
{
    const QString path = MediaFixtures::h264Silent(); // 25 fps, frames 0.00 to 1.96 s
    MediaReader reader = MediaReader::video(path, 0, {}, CancelToken::none());
    const auto nextSeconds = [&]() -> std::optional<double> {
        const std::optional<VideoFrame> frame = reader.nextVideoFrame();
        return frame ? std::optional(frame->time().seconds()) : std::nullopt;
    };
    reader.setTimeRange(0.3, 1.5);
    EXPECT_NEAR(nextSeconds().value_or(-1), 0.28, 1e-9);
    EXPECT_GE(reader.decodedUpTo().value_or(MediaTime{}).seconds(), 0.32 - 1e-9) << "the frame after tells";
    // The same start again gives the frame already returned; a start inside a frame gives that frame, one
    // exactly on a frame that one.
    reader.advanceTo(0.3);
    EXPECT_NEAR(nextSeconds().value_or(-1), 0.28, 1e-9);
    reader.advanceTo(0.5);
    EXPECT_NEAR(nextSeconds().value_or(-1), 0.48, 1e-9);
    reader.advanceTo(0.52);
    EXPECT_NEAR(nextSeconds().value_or(-1), 0.52, 1e-9);
    EXPECT_NEAR(nextSeconds().value_or(-1), 0.56, 1e-9);
    // The range's end stays.
    reader.advanceTo(1.2);
    QList<double> seconds;
    while (const std::optional<double> next = nextSeconds())
        seconds << *next;
    ASSERT_EQ(seconds.size(), 8);
    EXPECT_NEAR(seconds.first(), 1.2, 1e-9);
    EXPECT_NEAR(seconds.last(), 1.48, 1e-9);
    // Back before what was returned: it seeks.
    reader.advanceTo(0.1);
    EXPECT_NEAR(nextSeconds().value_or(-1), 0.08, 1e-9);

    // Past the end, once the track has ended too: the last picture, again and again.
    reader.setTimeRange(1.9);
    while (nextSeconds()) {
    }
    reader.advanceTo(60.0);
    EXPECT_NEAR(nextSeconds().value_or(-1), 1.96, 1e-9);
    EXPECT_FALSE(nextSeconds().has_value());
    reader.advanceTo(61.0);
    EXPECT_NEAR(nextSeconds().value_or(-1), 1.96, 1e-9);
}

TEST_F(MediaReaderTest, DecodedPictureMatchesTheFfmpegProgram)
{
    const QString clip = MediaFixtures::h264Silent();
    MediaReader reader = MediaReader::video(clip, 0, {PixelFormat::rgb24, std::nullopt}, CancelToken::none());
    const std::optional<VideoFrame> frame = reader.nextVideoFrame();
    ASSERT_TRUE(frame.has_value());
    const QImage ours = frame->toImage();
    const QImage theirs = ffmpegPicture(clip, path(QStringLiteral("first.png")));
    ASSERT_FALSE(theirs.isNull());
    EXPECT_LT(meanDifference(ours, theirs), 3.0);
}

TEST_F(MediaReaderTest, ToneMappedHlgMatchesTheSameChainRunByFfmpeg)
{
    const QString clip = MediaFixtures::hlg();
    MediaReader reader = MediaReader::video(clip, 0, {PixelFormat::rgb24, std::nullopt, true}, CancelToken::none());
    const std::optional<VideoFrame> frame = reader.nextVideoFrame();
    ASSERT_TRUE(frame.has_value());
    const QImage ours = frame->toImage();
    ASSERT_EQ(ours.size(), QSize(160, 120));
    const QImage theirs = ffmpegPicture(
        clip, path(QStringLiteral("sdr.png")),
        QStringLiteral("zscale=t=linear:npl=100,format=gbrpf32le,zscale=p=bt709,tonemap=tonemap=hable:desat=0,"
                       "zscale=t=bt709:m=bt709:r=tv,format=rgb24"));
    ASSERT_FALSE(theirs.isNull());
    EXPECT_LT(meanDifference(ours, theirs), 1.0);

    // Without tone mapping the picture is the plain conversion, visibly different.
    MediaReader plain = MediaReader::video(clip, 0, {PixelFormat::rgb24, std::nullopt, false}, CancelToken::none());
    EXPECT_GT(meanDifference(plain.nextVideoFrame()->toImage(), ours), 4.0);
}

TEST_F(MediaReaderTest, AudioIsResampledAndCutExactlyToTheRange)
{
    const QString path = MediaFixtures::h264WithAudio();
    const MediaAsset asset = MediaAsset::open(path, CancelToken::none());
    const MediaTrack track = *asset.firstTrack(TrackKind::audio);
    MediaReader reader = MediaReader::audio(path, track.index, {SampleFormat::fltp, 48000, 1}, CancelToken::none());
    EXPECT_EQ(reader.outputTimeBase(), (Rational{1, 48000}));
    reader.setTimeRange(0.5, 0.75);

    qint64 frames = 0;
    std::optional<MediaTime> first;
    qint64 expectedNext = -1;
    while (const std::optional<AudioBuffer> buffer = reader.nextAudioBuffer()) {
        EXPECT_EQ(buffer->sampleRate(), 48000);
        EXPECT_EQ(buffer->channels(), 1);
        EXPECT_EQ(buffer->format(), SampleFormat::fltp);
        if (!first)
            first = buffer->time();
        else
            EXPECT_EQ(buffer->time().value, expectedNext) << "buffers follow each other without gaps";
        expectedNext = buffer->time().value + buffer->frameCount();
        frames += buffer->frameCount();
    }
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->value, 24000);
    EXPECT_EQ(frames, 12000);
}

TEST_F(MediaReaderTest, WholeAudioTrackKeepsItsLengthThroughResampling)
{
    const QString path = MediaFixtures::sineWav(); // 1 s at 44.1 kHz
    MediaReader reader = MediaReader::audio(path, 0, {SampleFormat::s16, 22050, 2}, CancelToken::none());
    qint64 frames = 0;
    while (const std::optional<AudioBuffer> buffer = reader.nextAudioBuffer())
        frames += buffer->frameCount();
    EXPECT_NEAR(double(frames), 22050.0, 64.0);
}

TEST_F(MediaReaderTest, PacketsCarryTheirKeyFrameFlagsAndTimes)
{
    const QString path = MediaFixtures::h264Silent();
    MediaReader reader = MediaReader::packets(path, 0, CancelToken::none());
    QList<std::pair<qint64, bool>> packets;
    while (const std::optional<MediaPacket> packet = reader.nextPacket()) {
        EXPECT_GT(packet->size(), 0);
        packets << std::pair{packet->time().value, packet->isKeyFrame()};
    }
    EXPECT_EQ(packets, probedPackets(path, QStringLiteral("v")));
}

TEST_F(MediaReaderTest, ReadersRefuseTracksOfTheWrongKind)
{
    const QString path = MediaFixtures::sineWav();
    EXPECT_THROW(MediaReader::video(path, 0, {}, CancelToken::none()), MediaError);
    EXPECT_THROW(MediaReader::audio(path, 3, {}, CancelToken::none()), MediaError);
    MediaReader packets = MediaReader::packets(path, 0, CancelToken::none());
    EXPECT_THROW(packets.nextVideoFrame(), MediaError);
}

TEST_F(MediaReaderTest, CancellingStopsReading)
{
    CancelToken token;
    MediaReader reader = MediaReader::video(MediaFixtures::h264Silent(), 0, {}, token);
    ASSERT_TRUE(reader.nextVideoFrame().has_value());
    token.cancel();
    EXPECT_THROW(
        {
            while (reader.nextVideoFrame()) {
            }
        },
        Cancelled);
}

TEST_F(MediaReaderTest, TruncatedFileEndsOrFailsCleanly)
{
    // Matroska keeps its header first, so a cut file still opens; reading must end or throw, never crash.
    const QString cut = MediaFixtures::truncatedCopy(MediaFixtures::matroska(), root(), QStringLiteral("cut.mkv"), 0.5);
    MediaReader reader = MediaReader::video(cut, 0, {}, CancelToken::none());
    int frames = 0;
    try {
        while (reader.nextVideoFrame())
            ++frames;
    } catch (const MediaError &) {
    }
    EXPECT_LT(frames, 50);
}

namespace {

enum class ReadKind { video, audio, packets };

/// 3 s of pictures with 1 s of sound: each track states its own length, so the short sound is whole.
QString shortSoundClip()
{
    return MediaFixtures::clip(QStringLiteral("three-seconds-one-second-sound.mp4"),
                               MediaFixtures::videoSource(3.0) + MediaFixtures::sineSource(1.0)
                                   + QStringList{"-ac", "2", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac"});
}

/// The latest packet time of the first video stream, as ffprobe lists the packets.
double lastVideoPacketSeconds(const QString &path)
{
    const auto result = ExternalTools::runOrFail(QStringLiteral("ffprobe"),
                                                 {"-v", "error", "-select_streams", "v:0", "-show_entries",
                                                  "packet=pts_time", "-of", "csv=p=0", path});
    double last = 0;
    for (const QByteArray &line : result.standardOutput.split('\n'))
        last = std::max(last, line.trimmed().toDouble());
    return last;
}

/// Reads the first track of `kind` (within `range` when given) to its end, keeping in `end` where the last
/// item read so far starts (video frames, packets) or ends (audio), in seconds. Throws what the reader throws.
void readToEnd(const QString &path, ReadKind kind, std::optional<std::pair<double, double>> range, double &end)
{
    const MediaAsset asset = MediaAsset::open(path, CancelToken::none());
    const int index = asset.firstTrack(kind == ReadKind::audio ? TrackKind::audio : TrackKind::video)->index;
    std::optional<MediaReader> reader;
    switch (kind) {
    case ReadKind::video: reader.emplace(MediaReader::video(path, index, {}, CancelToken::none())); break;
    case ReadKind::audio: reader.emplace(MediaReader::audio(path, index, {}, CancelToken::none())); break;
    case ReadKind::packets: reader.emplace(MediaReader::packets(path, index, CancelToken::none())); break;
    }
    if (range)
        reader->setTimeRange(range->first, range->second);
    switch (kind) {
    case ReadKind::video:
        while (const std::optional<VideoFrame> frame = reader->nextVideoFrame())
            end = frame->time().seconds();
        break;
    case ReadKind::audio:
        while (const std::optional<AudioBuffer> buffer = reader->nextAudioBuffer())
            end = buffer->time().seconds() + double(buffer->frameCount()) / reader->outputSampleRate();
        break;
    case ReadKind::packets:
        while (const std::optional<MediaPacket> packet = reader->nextPacket())
            end = packet->time().seconds();
        break;
    }
}

struct WholeTrackCase {
    const char *name;
    bool cutShort; ///< the cut-short clip; otherwise the clip with the short sound
    ReadKind kind;
    std::optional<std::pair<double, double>> range;
    /// Where reading ends when it succeeds (seconds, within 0.1); absent when reading must fail.
    std::optional<double> end;
};

class MediaReaderWholeTrack : public MediaReaderTest, public ::testing::WithParamInterface<WholeTrackCase> {};

TEST_P(MediaReaderWholeTrack, DataEndingClearlyBeforeTheStatedEndIsAReadError)
{
    const WholeTrackCase &test = GetParam();
    const QString file = test.cutShort ? MediaFixtures::cutShortClip(root()) : shortSoundClip();
    ASSERT_FALSE(file.isEmpty());
    if (test.cutShort) {
        // The fixture is what it says: ffprobe sees 10 s stated and packets only to about 3 s.
        ASSERT_NEAR(ExternalTools::firstStream(file, QStringLiteral("video"))["duration"].toString().toDouble(), 10.0, 0.1);
        ASSERT_LT(lastVideoPacketSeconds(file), 4.0);
    }
    double reached = 0;
    if (test.end) {
        readToEnd(file, test.kind, test.range, reached);
        EXPECT_NEAR(reached, *test.end, 0.1);
        return;
    }
    try {
        readToEnd(file, test.kind, test.range, reached);
        ADD_FAILURE() << "read to the end without an error";
    } catch (const MediaError &error) {
        EXPECT_EQ(error.mediaStage(), MediaError::Stage::read);
        EXPECT_EQ(error.path(), file);
        EXPECT_TRUE(error.detail().contains(QStringLiteral("cut short"))) << error.detail().toStdString();
    }
    // Everything there is was read, and nothing past it.
    EXPECT_GT(reached, 2.0);
    EXPECT_LT(reached, 4.0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MediaReaderWholeTrack,
    ::testing::Values(WholeTrackCase{"cutVideo", true, ReadKind::video, std::nullopt, std::nullopt},
                      WholeTrackCase{"cutAudio", true, ReadKind::audio, std::nullopt, std::nullopt},
                      WholeTrackCase{"cutPackets", true, ReadKind::packets, std::nullopt, std::nullopt},
                      WholeTrackCase{"cutRangePastTheData", true, ReadKind::video, std::pair{1.0, 8.0}, std::nullopt},
                      WholeTrackCase{"cutRangeWithinTheData", true, ReadKind::video, std::pair{0.5, 2.0}, 1.96},
                      WholeTrackCase{"cutAudioWithinTheData", true, ReadKind::audio, std::pair{0.5, 2.0}, 2.0},
                      WholeTrackCase{"shortSoundIsWhole", false, ReadKind::audio, std::nullopt, 1.0},
                      WholeTrackCase{"pictureBesideShortSound", false, ReadKind::video, std::nullopt, 2.96}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
