/*
 * Writes short synthetic clips with MediaWriter and then inspects the files with ffprobe and
 * ffmpeg, so the writer is judged by independent programs. The tests that complete a file follow
 * one order: add the tracks, call start(), append frames or buffers, call finish(). Parameterised
 * suites vary the container and codecs, and the colour matrix; single tests cover rotation and
 * colour tags, a frame without a time, refused settings, cancelling, and what happens to files on
 * disk when writing is abandoned or the target already exists.
 */
#include "Platform/Media/MediaWriter.h"

#include "Platform/Core/CancelToken.h"
#include "Platform/Media/Composition.h"
#include "Platform/Media/MediaError.h"
#include "Support/ExportFixtures.h"
#include "Support/ExternalTools.h"
#include "Support/TestSandbox.h"

#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Also the denominator of the pictures' time base, so one tick is one picture and 25 pictures fill
// a second.
constexpr int frameRate = 25;

/// One second of moving pictures and a 440 Hz tone into `writer`'s tracks (either may be -1).
void writeOneSecond(MediaWriter &writer, int video, int audio)
{
    // A negative index means the test added no such track, and that half is skipped.
    if (video >= 0) {
        for (int i = 0; i < frameRate; ++i) {
            QImage image(160, 120, QImage::Format_RGBA8888);
            image.fill(Qt::darkBlue);
            QPainter painter(&image);
            // The square moves 5 pixels per picture; the last starts at 24 * 5 = 120 and ends at
            // 150, still inside the 160 pixel width.
            painter.fillRect(QRect(i * 5, 40, 30, 30), Qt::yellow);
            painter.end();
            writer.appendVideo(video, VideoFrame::fromImage(image, MediaTime{i, Rational{1, frameRate}}));
        }
    }
    if (audio >= 0) {
        const int rate = 48000;
        // Blocks 0 to 47 pass the condition, giving 48 * 1000 = 48000 samples, exactly one second.
        // Times count in samples, so block 3 starts at tick 3000.
        for (int block = 0; block * 1000 < rate; ++block) {
            AudioBuffer buffer = AudioBuffer::allocate(SampleFormat::fltp, rate, 2, 1000,
                                                       MediaTime{block * 1000, Rational{1, rate}});
            // fltp is planar: each channel has a plane of its own, filled here with the same tone.
            for (int channel = 0; channel < 2; ++channel) {
                auto *samples = reinterpret_cast<float *>(buffer.mutablePlane(channel));
                // The phase comes from the sample's position in the whole second, not in the
                // block. A block holds 440 * 1000 / 48000, about 9.17 periods, so starting again
                // from zero would make the tone jump at every block border.
                for (int i = 0; i < 1000; ++i)
                    samples[i] = 0.3f * float(std::sin(2 * M_PI * 440 * (block * 1000 + i) / rate));
            }
            writer.appendAudio(audio, buffer);
        }
    }
}

// One container and codec combination, with the names ffprobe must report for it. Without a video
// codec the two video names are not read, and the file must hold no video stream.
struct WriterCase {
    const char *name;
    MediaFileType type;
    std::optional<VideoCodec> video;
    AudioCodec audio;
    const char *videoCodecName;
    const char *pixelFormat;
    const char *audioCodecName;
};

class MediaWriterCases : public TestSandbox, public ::testing::WithParamInterface<WriterCase> {};

TEST_P(MediaWriterCases, WritesTheCodecsAndContainerAsked)
{
    const WriterCase &param = GetParam();
    const QString output = path(QStringLiteral("out.") + MediaFileTypes::extension(param.type));
    {
        // The inner scope ends the writer's life before the file is probed, so the checks see only
        // what finish() and the destructor leave behind.
        MediaWriter writer(output, param.type, CancelToken());
        // Stays -1 for audio-only cases, which tells writeOneSecond to write no pictures.
        int video = -1;
        if (param.video) {
            VideoEncoding encoding;
            encoding.codec = *param.video;
            encoding.size = QSize(160, 120);
            encoding.frameRate = Rational{frameRate, 1};
            video = writer.addVideoTrack(encoding);
        }
        AudioEncoding audioEncoding;
        audioEncoding.codec = param.audio;
        const int audio = writer.addAudioTrack(audioEncoding);
        writer.start();
        writeOneSecond(writer, video, audio);
        writer.finish();
    }

    if (param.video) {
        const QJsonObject video = ExternalTools::firstStream(output, QStringLiteral("video"));
        EXPECT_EQ(video.value(QStringLiteral("codec_name")).toString(), QLatin1String(param.videoCodecName));
        EXPECT_EQ(video.value(QStringLiteral("pix_fmt")).toString(), QLatin1String(param.pixelFormat));
        // Allows one picture, 0.04 s, either way.
        EXPECT_NEAR(video.value(QStringLiteral("duration")).toString().toDouble(), 1.0, 1.0 / frameRate);
    } else {
        EXPECT_EQ(ExportFixtures::streamCount(output, QStringLiteral("video")), 0);
    }
    const QJsonObject audio = ExternalTools::firstStream(output, QStringLiteral("audio"));
    EXPECT_EQ(audio.value(QStringLiteral("codec_name")).toString(), QLatin1String(param.audioCodecName));
    // 0.03 s is 1440 samples at 48 kHz, enough room for one AAC frame of 1024 samples, as AAC can
    // only pad in whole frames.
    EXPECT_NEAR(audio.value(QStringLiteral("duration")).toString().toDouble(), 1.0, 0.03);
    // Right stream headers do not prove that the data decodes, so the file is decoded as well. The
    // second call runs only when the check fails.
    EXPECT_TRUE(ExportFixtures::decodeErrors(output).isEmpty()) << ExportFixtures::decodeErrors(output).toStdString();
}

// Every case is fed the same 8-bit RGBA pictures; the main10 one must still come out as 10-bit
// yuv420p10le, so the writer has to convert.
INSTANTIATE_TEST_SUITE_P(
    Formats, MediaWriterCases,
    ::testing::Values(
        WriterCase{"h264AacMp4", MediaFileType::mp4, VideoCodec::h264, AudioCodec::aac, "h264", "yuv420p", "aac"},
        WriterCase{"hevcAlacMov", MediaFileType::mov, VideoCodec::hevc, AudioCodec::alac, "hevc", "yuv420p", "alac"},
        WriterCase{"main10Pcm16Mov", MediaFileType::mov, VideoCodec::hevcMain10, AudioCodec::pcm16, "hevc",
                   "yuv420p10le", "pcm_s16le"},
        WriterCase{"h264Pcm24Mov", MediaFileType::mov, VideoCodec::h264, AudioCodec::pcm24, "h264", "yuv420p",
                   "pcm_s24le"},
        WriterCase{"aacM4a", MediaFileType::m4a, std::nullopt, AudioCodec::aac, "", "", "aac"},
        WriterCase{"alacM4a", MediaFileType::m4a, std::nullopt, AudioCodec::alac, "", "", "alac"}),
    [](const auto &info) { return std::string(info.param.name); });

class MediaWriterTest : public TestSandbox {};

TEST_F(MediaWriterTest, KeepsTheDisplayMatrixAndColourTagsItIsGiven)
{
    // The rotation a phone's portrait recording carries, read back by ffprobe from a fixture.
    const QString portrait = path(QStringLiteral("portrait.mp4"));
    ASSERT_TRUE(ExportFixtures::makeClip(portrait));
    ASSERT_TRUE(ExportFixtures::markRotated90(portrait));

    const QString output = path(QStringLiteral("hdr.mov"));
    {
        MediaWriter writer(output, MediaFileType::mov, CancelToken());
        VideoEncoding encoding;
        encoding.codec = VideoCodec::hevcMain10;
        encoding.size = QSize(160, 120);
        encoding.frameRate = Rational{frameRate, 1};
        // Primaries, transfer and matrix have three different values, so a tag written into the
        // wrong field shows up in the checks below.
        encoding.color = ColorTags{QStringLiteral("bt2020"), QStringLiteral("smpte2084"), QStringLiteral("bt2020nc"),
                                   QStringLiteral("tv")};
        encoding.transform = transformForRotation(90, false, QSize(160, 120));
        const int video = writer.addVideoTrack(encoding);
        writer.start();
        writeOneSecond(writer, video, -1);
        writer.finish();
    }
    const QJsonObject video = ExternalTools::firstStream(output, QStringLiteral("video"));
    EXPECT_EQ(video.value(QStringLiteral("color_primaries")).toString(), QStringLiteral("bt2020"));
    EXPECT_EQ(video.value(QStringLiteral("color_transfer")).toString(), QStringLiteral("smpte2084"));
    EXPECT_EQ(video.value(QStringLiteral("color_space")).toString(), QStringLiteral("bt2020nc"));
    EXPECT_EQ(video.value(QStringLiteral("profile")).toString(), QStringLiteral("Main 10"));
    // Compared with the marked clip instead of a fixed angle, so the sign ffprobe gives a rotation
    // does not matter.
    EXPECT_EQ(ExportFixtures::rotation(output), ExportFixtures::rotation(portrait));
    // Two files without any rotation would also pass the comparison above; this rules that out.
    EXPECT_NE(ExportFixtures::rotation(output), 0);
}

/// RGB pictures become Y'CbCr with the matrix the stream is tagged with, so that a player (here the ffmpeg
/// program, which reads the tag) shows the colours that were written.
class MediaWriterMatrix : public TestSandbox, public ::testing::WithParamInterface<const char *> {};

// Encodes one picture of three coloured squares, lets ffmpeg decode it to RGB and compares a pixel
// of each square. Only the matrix tag differs between the cases, so converting with one matrix
// while tagging another would shift the colours.
TEST_P(MediaWriterMatrix, RgbPicturesKeepTheirColoursUnderTheTaggedMatrix)
{
    const QString output = path(QStringLiteral("colours.mp4"));
    {
        MediaWriter writer(output, MediaFileType::mp4, CancelToken());
        VideoEncoding encoding;
        encoding.size = QSize(96, 32);
        encoding.frameRate = Rational{frameRate, 1};
        // The lowest crf keeps compression loss small, so that a colour difference points to the
        // conversion.
        encoding.crf = 0;
        encoding.color = ColorTags{QStringLiteral("bt709"), QStringLiteral("bt709"), QString::fromLatin1(GetParam()),
                                   QStringLiteral("tv")};
        const int video = writer.addVideoTrack(encoding);
        writer.start();
        // QImage leaves new pixels uninitialised; no fill is needed because the three 32 pixel
        // squares cover all 96 columns.
        QImage image(96, 32, QImage::Format_RGBA8888);
        QPainter painter(&image);
        painter.fillRect(QRect(0, 0, 32, 32), QColor(230, 20, 20));
        painter.fillRect(QRect(32, 0, 32, 32), QColor(20, 200, 40));
        painter.fillRect(QRect(64, 0, 32, 32), QColor(30, 40, 220));
        painter.end();
        writer.appendVideo(video, VideoFrame::fromImage(image, MediaTime{0, Rational{1, frameRate}}));
        writer.finish();
    }
    const ExternalTools::Result decoded = ExternalTools::runOrFail(
        QStringLiteral("ffmpeg"), {"-v", "error", "-i", output, "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
    // An assertion, because the lambda below indexes the bytes without a bounds check. Raw rgb24
    // has no header or row padding: 96 * 32 * 3 = 9216 bytes.
    ASSERT_EQ(decoded.standardOutput.size(), 96 * 32 * 3);
    // Pixel (16, 16), for example, starts at byte (16 * 96 + 16) * 3 = 4656.
    const auto pixel = [&](int x, int y) {
        const auto *rgb = reinterpret_cast<const uchar *>(decoded.standardOutput.constData()) + (y * 96 + x) * 3;
        return QColor(rgb[0], rgb[1], rgb[2]);
    };
    // 16, 48 and 80 are the middles of the squares, away from the edges where reduced chroma
    // resolution can mix neighbouring colours.
    for (const auto &[x, expected] : {std::pair{16, QColor(230, 20, 20)}, std::pair{48, QColor(20, 200, 40)},
                                      std::pair{80, QColor(30, 40, 220)}}) {
        const QColor got = pixel(x, 16);
        EXPECT_NEAR(got.red(), expected.red(), 6) << GetParam() << " at " << x;
        EXPECT_NEAR(got.green(), expected.green(), 6) << GetParam() << " at " << x;
        EXPECT_NEAR(got.blue(), expected.blue(), 6) << GetParam() << " at " << x;
    }
}

// Without a name generator these tests are only numbered, which is why the failure messages print
// the matrix.
INSTANTIATE_TEST_SUITE_P(Matrices, MediaWriterMatrix, ::testing::Values("bt709", "smpte170m", "bt2020nc"));

TEST_F(MediaWriterTest, AnUnfinishedFileIsRemovedAndAnExistingOneNeverReplaced)
{
    const QString unfinished = path(QStringLiteral("unfinished.mp4"));
    {
        // This writer is destroyed without finish(), and its destructor must then delete the
        // partial file.
        MediaWriter writer(unfinished, MediaFileType::mp4, CancelToken());
        const int audio = writer.addAudioTrack(AudioEncoding{});
        writer.start();
        writeOneSecond(writer, -1, audio);
        // Shows that the file was really there, so its absence after the scope is the result of
        // removal.
        EXPECT_TRUE(QFileInfo::exists(unfinished));
    }
    EXPECT_FALSE(QFileInfo::exists(unfinished));

    const QString existing = writeFile(QStringLiteral("existing.m4a"), "keep");
    // Constructing the writer and adding a track are expected to succeed; it is start() that must
    // refuse, leaving the old content as it was.
    MediaWriter writer(existing, MediaFileType::m4a, CancelToken());
    writer.addAudioTrack(AudioEncoding{});
    EXPECT_THROW(writer.start(), MediaError);
    QFile kept(existing);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep"));
}

// A frame that comes without a time (a decoder's last picture of some files) shows after the one before it.
TEST_F(MediaWriterTest, AFrameWithoutATimeShowsAfterTheOneBefore)
{
    const QString output = path(QStringLiteral("untimed.mp4"));
    MediaWriter writer(output, MediaFileType::mp4, CancelToken());
    VideoEncoding encoding;
    encoding.size = QSize(160, 120);
    encoding.frameRate = Rational{frameRate, 1};
    const int video = writer.addVideoTrack(encoding);
    writer.start();
    QImage image(160, 120, QImage::Format_RGBA8888);
    // Pictures 0 to 8 carry their own tick; the tenth carries the smallest 64-bit integer, which
    // FFmpeg uses to mark a missing timestamp.
    for (int i = 0; i < 10; ++i) {
        image.fill(QColor::fromHsv(i * 30, 200, 200));
        const MediaTime time = i < 9 ? MediaTime{i, Rational{1, frameRate}}
                                     : MediaTime{std::numeric_limits<std::int64_t>::min(), Rational{1, frameRate}};
        writer.appendVideo(video, VideoFrame::fromImage(image, time));
    }
    writer.finish();
    EXPECT_EQ(ExportFixtures::shownFrameCount(output), 10);
    // The last picture has to land on tick 9, making 10 / 25 = 0.4 s. If it were dropped or shared
    // tick 8 the stream would last about 0.36 s, far outside the tolerance.
    EXPECT_NEAR(ExportFixtures::streamDuration(output, QStringLiteral("video")), 10.0 / frameRate, 1e-3);
}

TEST_F(MediaWriterTest, RefusesWhatTheContainerOrEncoderCannotTake)
{
    // An m4a file takes no video, and the refusal must come when the track is added, before
    // start() is reached.
    MediaWriter audioOnly(path(QStringLiteral("a.m4a")), MediaFileType::m4a, CancelToken());
    VideoEncoding encoding;
    encoding.size = QSize(160, 120);
    EXPECT_THROW(audioOnly.addVideoTrack(encoding), MediaError);

    MediaWriter odd(path(QStringLiteral("b.mp4")), MediaFileType::mp4, CancelToken());
    // Only the width changes from the settings above. 4:2:0 pictures store chroma at half the
    // width and height, so an odd width cannot be halved evenly.
    encoding.size = QSize(161, 120);
    EXPECT_THROW(odd.addVideoTrack(encoding), MediaError);

    CancelToken cancel;
    MediaWriter cancelled(path(QStringLiteral("c.mp4")), MediaFileType::mp4, cancel);
    cancelled.addAudioTrack(AudioEncoding{});
    // Cancelled after the writer was built, so start() must notice a change made through the
    // test's own token, and must leave no file behind.
    cancel.cancel();
    EXPECT_THROW(cancelled.start(), Cancelled);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("c.mp4"))));
}

} // namespace
