/*
 * Runs the video converter on real clips and checks the files it writes with separate tools. Two
 * paths are covered: re-encoding, where codec, profile, pixel format and colour have to come out
 * as chosen, and rewrapping with sameAsSource, where the packets have to arrive unchanged in the
 * new container. Tests go through ConvertJobTest::convert, which runs a ConvertVideoJob into a
 * staging folder in the sandbox, or call VideoConverter directly when the destination itself is at
 * fault. Failed and cancelled jobs must leave that folder empty.
 */
#include "Tools/Video/Convert/ConvertVideoJob.h"

#include "Tools/Video/Convert/VideoConverter.h"

#include "Engine/ToolError.h"
#include "Support/ExportFixtures.h"
#include "Support/ExternalTools.h"
#include "Support/MediaFixtures.h"
#include "Support/ProgressLog.h"
#include "Support/TestSandbox.h"
#include "Tools/Video/VideoToolFixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// The unnamed namespace keeps this apart from the function of the same name in the compressor's
// tests, so both can be linked into one program.
FileItem itemFor(const QString &path)
{
    FileItem item(QUuid::createUuid(), QUrl::fromLocalFile(path), FileKind::video, QFileInfo(path).size());
    item.durationSeconds = ExportFixtures::formatDuration(path);
    return item;
}

// quality is not a parameter here and stays at its default, since these tests look at formats and
// streams rather than at bitrates.
ConvertVideoOptions convertOptions(ConvertCodec codec, ConvertContainer container = ConvertContainer::mp4,
                                   bool keepHDR = true, bool keepAudio = true)
{
    ConvertVideoOptions options;
    options.codec = codec;
    options.container = container;
    options.keepHDR = keepHDR;
    options.keepAudio = keepAudio;
    return options;
}

/// H.264 with 16-bit PCM sound in a QuickTime movie: an MP4 cannot hold that sound as it is.
QString pcmMov()
{
    // -shortest ends the clip with the shorter of its two inputs, so sound and pictures run for
    // about the same time. The clip is used both ways: rewrapping it to MOV has to work, and to
    // MP4 it has to fail.
    return MediaFixtures::clip(QStringLiteral("pcm-sound.mov"),
                               MediaFixtures::videoSource(1.0) + MediaFixtures::sineSource(1.0)
                                   + QStringList{"-c:v", "libx264", "-c:a", "pcm_s16le", "-shortest"});
}

class ConvertJobTest : public TestSandbox {
protected:
    // Made on demand, and the same folder on each call, so a test can convert first and list the
    // folder afterwards.
    QString staging()
    {
        const QString folder = path(QStringLiteral("staging"));
        QDir().mkpath(folder);
        return folder;
    }

    // The job's size and duration come from the file on disk through itemFor. ToolError and
    // Cancelled are not caught here; the tests that expect them do that.
    JobOutput convert(const QString &source, const ConvertVideoOptions &options, ProgressLog *log = nullptr,
                      const CancelToken &cancel = CancelToken())
    {
        return ConvertVideoJob(itemFor(source), options)
            .run(QUrl::fromLocalFile(staging()), log ? log->sink() : ProgressCallback(), cancel);
    }

    // Keeps just the last column of each packet row, the hash, and drops the timing columns, which
    // differ between containers even when the bytes are the same. streamMap picks the stream in
    // FFmpeg's notation, 0:a:0 being the first sound stream.
    static QByteArrayList packetHashes(const QString &path, const char *streamMap)
    {
        QByteArrayList hashes;
        for (const QByteArrayList &row : ExternalTools::copiedPacketRows(path, QString::fromLatin1(streamMap)))
            hashes << row.last();
        return hashes;
    }

    // Brands are four characters long and QuickTime's is padded with spaces, so it is trimmed to
    // compare equal to qt. A file without the tag gives an empty string, because each missing JSON
    // level reads as an empty object.
    static QString brand(const QString &path)
    {
        return ExternalTools::ffprobe(path).value("format").toObject().value("tags").toObject()
            .value("major_brand").toString().trimmed();
    }
};

// What the separate tools should report for one source and one set of options. audioStreams is a
// count, so 0 also proves that dropped or absent sound leaves no empty stream behind.
struct ReencodeCase {
    const char *name;
    QString (*source)();
    ConvertVideoOptions options;
    const char *codecName;
    const char *profile;
    const char *pixelFormat;
    const char *transfer;
    const char *brand;
    int audioStreams;
};

class ConvertReencodes : public ConvertJobTest, public ::testing::WithParamInterface<ReencodeCase> {};

TEST_P(ConvertReencodes, WritesTheCodecContainerAndColour)
{
    const ReencodeCase &param = GetParam();
    const QString source = param.source();
    // An empty path means that the clip could not be made. Stopping here keeps that from looking
    // like a fault of the converter.
    ASSERT_FALSE(source.isEmpty());
    ProgressLog log;
    const JobOutput output = convert(source, param.options, &log);
    const QString written = output.url.toLocalFile();

    EXPECT_EQ(output.byteSize, QFileInfo(written).size());
    // Compared with the effective container, not the requested one: the ProRes cases ask for MP4
    // and have to end in mov.
    EXPECT_EQ(QFileInfo(written).suffix(),
              ConvertContainers::fileExtension(param.options.effectiveContainer()));
    // The suffix is only a name; the brand inside the file shows which container was really
    // written.
    EXPECT_EQ(brand(written), QString::fromUtf8(param.brand));
    const QJsonObject video = ExternalTools::firstStream(written, QStringLiteral("video"));
    EXPECT_EQ(video.value("codec_name").toString(), QString::fromUtf8(param.codecName));
    EXPECT_EQ(video.value("profile").toString(), QString::fromUtf8(param.profile));
    EXPECT_EQ(video.value("pix_fmt").toString(), QString::fromUtf8(param.pixelFormat));
    EXPECT_EQ(video.value("color_transfer").toString(), QString::fromUtf8(param.transfer));
    EXPECT_EQ(video.value("width").toInt(), 160);
    EXPECT_EQ(video.value("height").toInt(), 120);
    EXPECT_EQ(ExportFixtures::streamCount(written, QStringLiteral("audio")), param.audioStreams);
    // Whatever the video codec or container, re-encoded sound is expected as stereo AAC-LC at 44.1
    // kHz, in a ProRes movie as well.
    if (param.audioStreams > 0) {
        const QJsonObject audio = ExternalTools::firstStream(written, QStringLiteral("audio"));
        EXPECT_EQ(audio.value("codec_name").toString(), QStringLiteral("aac"));
        EXPECT_EQ(audio.value("profile").toString(), QStringLiteral("LC"));
        EXPECT_EQ(audio.value("sample_rate").toString(), QStringLiteral("44100"));
        EXPECT_EQ(audio.value("channels").toInt(), 2);
    }
    EXPECT_NEAR(ExportFixtures::formatDuration(written), ExportFixtures::formatDuration(source), 0.1);
    EXPECT_TRUE(ExportFixtures::decodeErrors(written).isEmpty());
    ASSERT_FALSE(log.values.isEmpty());
    EXPECT_EQ(log.values.last(), 1.0);
}

// The same HDR sources run with and without HDR kept. Kept, they stay 10-bit with their own
// transfer, arib-std-b67 for HLG and smpte2084 for PQ. Tone-mapped, they become 8-bit yuv420p in
// bt709. The H.264 case for HLG leaves keepHDR on and still expects bt709, since that codec does
// not carry HDR. ProRes is 10-bit 4:2:2 even for an SDR source.
INSTANTIATE_TEST_SUITE_P(
    Sources, ConvertReencodes,
    ::testing::Values(
        ReencodeCase{"h264", MediaFixtures::h264WithAudio, ConvertVideoOptions{}, "h264", "High", "yuv420p", "bt709",
                     "isom", 1},
        ReencodeCase{"h264WithoutSound", MediaFixtures::h264WithAudio,
                     convertOptions(ConvertCodec::h264, ConvertContainer::mov, true, false), "h264", "High",
                     "yuv420p", "bt709", "qt", 0},
        ReencodeCase{"hlgKeptMain10", MediaFixtures::hlg, convertOptions(ConvertCodec::hevc), "hevc", "Main 10",
                     "yuv420p10le", "arib-std-b67", "isom", 0},
        ReencodeCase{"pqKeptMain10", MediaFixtures::pq, convertOptions(ConvertCodec::hevc), "hevc", "Main 10",
                     "yuv420p10le", "smpte2084", "isom", 0},
        ReencodeCase{"pqToneMappedHevc", MediaFixtures::pq, convertOptions(ConvertCodec::hevc, ConvertContainer::mp4, false),
                     "hevc", "Main", "yuv420p", "bt709", "isom", 0},
        ReencodeCase{"hlgToneMappedH264", MediaFixtures::hlg, convertOptions(ConvertCodec::h264), "h264", "High",
                     "yuv420p", "bt709", "isom", 0},
        ReencodeCase{"proResInMov", MediaFixtures::h264WithAudio, convertOptions(ConvertCodec::proRes422), "prores",
                     "Standard", "yuv422p10le", "bt709", "qt", 1},
        ReencodeCase{"hlgKeptProRes", MediaFixtures::hlg, convertOptions(ConvertCodec::proRes422), "prores",
                     "Standard", "yuv422p10le", "arib-std-b67", "qt", 0}),
    [](const auto &info) { return std::string(info.param.name); });

// The stored picture stays 160×120 and the turn travels as display rotation. Were the frames
// redrawn upright instead, the sides would be exchanged and the rotation 0.
TEST_F(ConvertJobTest, SdrKeepsRotationAndEvenSize)
{
    const JobOutput output = convert(MediaFixtures::rotated90(), convertOptions(ConvertCodec::hevc));
    const QString written = output.url.toLocalFile();
    // Guards the next line, which would also hold if both files had no rotation at all.
    EXPECT_NE(ExportFixtures::rotation(written), 0);
    EXPECT_EQ(ExportFixtures::rotation(written), ExportFixtures::rotation(MediaFixtures::rotated90()));
    const QJsonObject video = ExternalTools::firstStream(written, QStringLiteral("video"));
    EXPECT_EQ(video.value("width").toInt(), 160);
    EXPECT_EQ(video.value("height").toInt(), 120);
}

// Describes a copy, so there are no codec or colour fields: those are settled by comparing the
// packets with the source's.
struct RewrapCase {
    const char *name;
    QString (*source)();
    ConvertVideoOptions options;
    const char *brand;
    int audioStreams;
    bool rotated; ///< the source is turned and the output keeps it
};

class ConvertRewraps : public ConvertJobTest, public ::testing::WithParamInterface<RewrapCase> {};

TEST_P(ConvertRewraps, CopyThePacketsAsStored)
{
    const RewrapCase &param = GetParam();
    const QString source = param.source();
    ProgressLog log;
    const JobOutput output = convert(source, param.options, &log);
    const QString written = output.url.toLocalFile();

    EXPECT_EQ(brand(written), QString::fromUtf8(param.brand));
    // Any re-encode changes the packet bytes, so equal hashes prove that the pictures were copied
    // and not compressed again.
    EXPECT_EQ(ExportFixtures::videoPacketHashes(written), ExportFixtures::videoPacketHashes(source));
    EXPECT_EQ(ExportFixtures::streamCount(written, QStringLiteral("video")), 1);
    EXPECT_EQ(ExportFixtures::streamCount(written, QStringLiteral("audio")), param.audioStreams);
    if (param.audioStreams > 0) { // same bytes in the same order (times count in each container's own ticks)
        // EXPECT_TRUE around == reports just the expression when it fails, instead of printing two
        // long lists of hashes.
        EXPECT_TRUE(packetHashes(written, "0:a:0") == packetHashes(source, "0:a:0"));
    }
    EXPECT_EQ(ExportFixtures::rotation(written), ExportFixtures::rotation(source));
    // Together with the line above this fixes both sides: equal rotation alone would also pass for
    // a fixture that has lost its turn.
    EXPECT_EQ(ExportFixtures::rotation(written) != 0, param.rotated);
    EXPECT_NEAR(ExportFixtures::formatDuration(written), ExportFixtures::formatDuration(source), 0.1);
    ASSERT_FALSE(log.values.isEmpty());
    EXPECT_EQ(log.values.last(), 1.0);
}

// The cases change the container in both directions, from MP4 to MOV and from Matroska to MP4.
// pcmMovToMov copies sound that an MP4 would refuse, and the last case drops the sound while the
// pictures keep their rotation.
INSTANTIATE_TEST_SUITE_P(
    Sources, ConvertRewraps,
    ::testing::Values(
        RewrapCase{"toMov", MediaFixtures::h264WithAudio,
                   convertOptions(ConvertCodec::sameAsSource, ConvertContainer::mov), "qt", 1, false},
        RewrapCase{"matroskaToMp4", MediaFixtures::matroska, convertOptions(ConvertCodec::sameAsSource), "isom", 1,
                   false},
        RewrapCase{"pcmMovToMov", pcmMov, convertOptions(ConvertCodec::sameAsSource, ConvertContainer::mov), "qt", 1, false},
        RewrapCase{"withoutSoundKeepsRotation", MediaFixtures::rotated90,
                   convertOptions(ConvertCodec::sameAsSource, ConvertContainer::mp4, true, false), "isom", 0, true}),
    [](const auto &info) { return std::string(info.param.name); });

// detail tells whether the error must carry a technical text besides the sentence for the user. It
// is false where the file reads well and merely has no video, so there is no underlying error to
// pass on.
struct FailureCase {
    const char *name;
    QString (*source)(const QString &folder);
    ConvertVideoOptions options;
    const char *sentence;
    bool detail;
};

class ConvertFailures : public ConvertJobTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ConvertFailures, SaySoAndLeaveNothing)
{
    const FailureCase &param = GetParam();
    try {
        // Making the source happens inside the try as well, but in the sandbox root, so that a
        // broken file written there is not counted by the check of the staging folder.
        convert(param.source(root()), param.options);
        ADD_FAILURE() << "no failure";
    } catch (const ToolError &error) {
        EXPECT_EQ(error.userMessage(), QString::fromUtf8(param.sentence));
        EXPECT_EQ(!error.detail().isEmpty(), param.detail) << error.what();
    }
    EXPECT_TRUE(QDir(staging()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// pcmIntoMp4 and proResIntoMp4 fail because a rewrap cannot turn a stream into something that the
// container accepts. The sound-only file is tried with its sound dropped too, where nothing would
// be left to copy. A clip that is cut short must be refused on both paths, so a rewrap may not
// pass off a truncated copy as a finished one.
INSTANTIATE_TEST_SUITE_P(
    Sources, ConvertFailures,
    ::testing::Values(
        FailureCase{"pcmIntoMp4", [](const QString &) { return pcmMov(); },
                    convertOptions(ConvertCodec::sameAsSource), "Couldn't convert this video.", true},
        FailureCase{"proResIntoMp4",
                    [](const QString &) {
                        return MediaFixtures::clip(QStringLiteral("prores.mov"),
                                                   MediaFixtures::videoSource(1.0)
                                                       + QStringList{"-c:v", "prores_ks", "-profile:v", "2"});
                    },
                    convertOptions(ConvertCodec::sameAsSource), "Couldn't convert this video.", true},
        FailureCase{"audioOnlyReencode", [](const QString &) { return MediaFixtures::sineWav(); },
                    ConvertVideoOptions{}, "This file has no video to convert.", false},
        FailureCase{"audioOnlyRewrapWithoutSound", [](const QString &) { return MediaFixtures::monoM4a(); },
                    convertOptions(ConvertCodec::sameAsSource, ConvertContainer::mp4, true, false),
                    "This file has no video to convert.", false},
        FailureCase{"notMedia", [](const QString &folder) { return MediaFixtures::notMedia(folder); },
                    ConvertVideoOptions{}, "Couldn't read this video.", true},
        FailureCase{"cutShortReencode", [](const QString &folder) { return MediaFixtures::cutShortClip(folder); },
                    ConvertVideoOptions{}, "Couldn't read this video.", true},
        FailureCase{"cutShortRewrap", [](const QString &folder) { return MediaFixtures::cutShortClip(folder); },
                    convertOptions(ConvertCodec::sameAsSource), "Couldn't read this video.", true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ConvertJobTest, OutputSideFailuresNameTheirStep)
{
    // Bypasses the job to choose the destination freely. A call that succeeds returns an empty
    // string, which fails the comparison with the expected sentence.
    const auto failure = [this](const QString &source, const QString &destination, ConvertCodec codec) {
        try {
            VideoConverter().convert(source, destination, convertOptions(codec), 500'000, {}, CancelToken());
        } catch (const ToolError &error) {
            EXPECT_FALSE(error.detail().isEmpty()) << error.what();
            return error.userMessage();
        }
        return QString();
    };
    // x265 refuses 2×2 pictures when it opens, as it refuses Main10 where it was built without 10 bits.
    const QString tiny =
        MediaFixtures::clip(QStringLiteral("tiny-2x2.mp4"), MediaFixtures::videoSource(0.2, QStringLiteral("2x2")));
    EXPECT_EQ(failure(tiny, path(QStringLiteral("tiny.mp4")), ConvertCodec::hevc),
              QStringLiteral("Couldn't set up the conversion."));
    // The same missing folder gives different sentences on the two paths: re-encoding names the
    // writing step, while a rewrap reports the conversion as a whole.
    EXPECT_EQ(failure(MediaFixtures::h264Silent(), path(QStringLiteral("missing/out.mp4")), ConvertCodec::h264),
              QStringLiteral("Couldn't write the converted video."));
    EXPECT_EQ(failure(MediaFixtures::h264Silent(), path(QStringLiteral("missing/out.mp4")), ConvertCodec::sameAsSource),
              QStringLiteral("Couldn't convert this video."));
    // Lists the sandbox root itself, where tiny.mp4 would have appeared. It relies on the shared
    // clips being stored elsewhere, as an .mp4 in the root would fail the test.
    EXPECT_TRUE(QDir(root()).entryList({QStringLiteral("*.mp4")}, QDir::Files).isEmpty());
}

// Covers the copying path through sameAsSource and the encoding path through the other two, since
// both have to notice the token and clean up.
class ConvertCancels : public ConvertJobTest, public ::testing::WithParamInterface<ConvertCodec> {};

TEST_P(ConvertCancels, LeaveNoOutput)
{
    CancelToken cancel;
    const QString source = MediaFixtures::h264WithAudio();
    // Cancels on the very first report, whatever its value, so the job has to look at the token
    // again after reporting. The lambda's copy of the token shares its state with the one given to
    // run.
    EXPECT_THROW(ConvertVideoJob(itemFor(source), convertOptions(GetParam()))
                     .run(QUrl::fromLocalFile(staging()), [cancel](double) { cancel.cancel(); }, cancel),
                 Cancelled);
    EXPECT_TRUE(QDir(staging()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// No name function is given, so gtest numbers these cases 0 to 2 in this order.
INSTANTIATE_TEST_SUITE_P(Codecs, ConvertCancels,
                         ::testing::Values(ConvertCodec::sameAsSource, ConvertCodec::h264, ConvertCodec::proRes422));

} // namespace
