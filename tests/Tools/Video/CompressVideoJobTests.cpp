/*
 * Runs the video compressor on real clips and reads the results back with separate tools. A
 * typical test makes a source, wraps it with itemFor, runs CompressVideoJob into a staging folder
 * inside the sandbox and then inspects the file written, the values in a ProgressLog, or the
 * exception. Parameterised cases cover the output format, size targets and unusable sources, while
 * failures on the output side go to VideoCompressor directly. A failed or cancelled job has to
 * leave the staging folder empty, so broken sources are made outside it.
 */
#include "Tools/Video/Compress/CompressVideoJob.h"

#include "Tools/Video/Compress/CompressMath.h"
#include "Tools/Video/Compress/VideoCompressor.h"

#include "Engine/ToolError.h"
#include "Support/ExportFixtures.h"
#include "Support/ExternalTools.h"
#include "Support/MediaFixtures.h"
#include "Support/ProgressLog.h"
#include "Support/TestSandbox.h"
#include "Tools/Video/VideoToolFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

FileItem itemFor(const QString &path)
{
    // The job plans its bitrate from this size and duration, so both are measured on the file
    // itself.
    FileItem item(QUuid::createUuid(), QUrl::fromLocalFile(path), FileKind::video, QFileInfo(path).size());
    item.durationSeconds = ExportFixtures::formatDuration(path);
    return item;
}

/// 161×121 (odd both ways, so 4:4:4) with sound.
QString oddSizedClip()
{
    // 4:4:4 stores a colour sample for each pixel and so allows odd sides. The 4:2:0 output halves
    // the colour planes and needs even ones, which is why 160×120 is expected.
    return MediaFixtures::clip(QStringLiteral("odd-161x121.mp4"),
                               MediaFixtures::videoSource(1.0, QStringLiteral("161x121"))
                                   + QStringList{"-c:v", "libx264", "-pix_fmt", "yuv444p"});
}

/// 4 s of a busy 320×240 picture (film grain on the test pattern) with sound, at a high bitrate, so that a
/// size target lies well below the source's own rate.
QString busyClip()
{
    // The grain changes from frame to frame (allf=t), so frames predict each other badly and the
    // source stays expensive to encode.
    return MediaFixtures::clip(QStringLiteral("busy-320x240.mp4"),
                               MediaFixtures::videoSource(4.0, QStringLiteral("320x240"), 30)
                                   + MediaFixtures::sineSource(4.0)
                                   + QStringList{"-vf", "noise=alls=12:allf=t", "-c:v", "libx264", "-crf", "16",
                                                 "-c:a", "aac", "-shortest"});
}

class CompressJobTest : public TestSandbox {
protected:
    // mkpath succeeds when the folder is already there, so tests call this again after a run to
    // look at the same folder. It also means that an emptiness check is not fooled by a folder
    // that was never made.
    QString staging()
    {
        const QString folder = path(QStringLiteral("staging"));
        QDir().mkpath(folder);
        return folder;
    }

    // Without a log the job gets an empty ProgressCallback and has to run with nobody listening.
    // Exceptions pass straight through to the calling test.
    JobOutput compress(const QString &source, const CompressOptions &options = {}, ProgressLog *log = nullptr,
                       const CancelToken &cancel = CancelToken())
    {
        return CompressVideoJob(itemFor(source), options)
            .run(QUrl::fromLocalFile(staging()), log ? log->sink() : ProgressCallback(), cancel);
    }
};

// source is a function rather than a path, so a clip is made when its test runs and not while the
// parameters are being listed. width and height are the stored sides, before a player applies any
// rotation.
struct OutputCase {
    const char *name;
    QString (*source)();
    Compress::VideoCodec codec;
    const char *codecName;
    int width, height;
    bool rotated; ///< the output carries the source's display rotation
    bool audio;
};

class CompressOutputs : public CompressJobTest, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(CompressOutputs, SdrMpeg4WithEvenSizeAndKeptRotation)
{
    const OutputCase &param = GetParam();
    const QString source = param.source();
    ASSERT_FALSE(source.isEmpty());
    CompressOptions options;
    options.codec = param.codec;
    ProgressLog log;
    const JobOutput output = compress(source, options, &log);
    const QString written = output.url.toLocalFile();

    EXPECT_EQ(QFileInfo(written).fileName(), QFileInfo(source).completeBaseName() + QStringLiteral(".mp4"));
    EXPECT_EQ(output.byteSize, QFileInfo(written).size());
    const QJsonObject video = ExternalTools::firstStream(written, QStringLiteral("video"));
    EXPECT_EQ(video.value("codec_name").toString(), QString::fromUtf8(param.codecName));
    EXPECT_EQ(video.value("width").toInt(), param.width);
    EXPECT_EQ(video.value("height").toInt(), param.height);
    EXPECT_EQ(video.value("pix_fmt").toString(), QStringLiteral("yuv420p"));
    EXPECT_EQ(video.value("color_transfer").toString(), QStringLiteral("bt709"));
    EXPECT_EQ(video.value("color_primaries").toString(), QStringLiteral("bt709"));
    if (param.rotated) {
        // Proves that the fixture is turned at all; with 0 on both sides the next comparison would
        // pass without testing anything.
        EXPECT_NE(ExportFixtures::rotation(source), 0);
        EXPECT_EQ(ExportFixtures::rotation(written), ExportFixtures::rotation(source));
    } else {
        EXPECT_EQ(ExportFixtures::rotation(written), 0);
    }
    // AAC comes in frames of 1,024 samples, about 23 ms at 44.1 kHz, so the lengths cannot be
    // expected to match exactly.
    EXPECT_NEAR(ExportFixtures::formatDuration(written), ExportFixtures::formatDuration(source), 0.1);
    const QJsonObject audio = ExternalTools::firstStream(written, QStringLiteral("audio"));
    EXPECT_EQ(!audio.isEmpty(), param.audio);
    if (param.audio) {
        EXPECT_EQ(audio.value("codec_name").toString(), QStringLiteral("aac"));
        EXPECT_EQ(audio.value("profile").toString(), QStringLiteral("LC"));
        EXPECT_EQ(audio.value("sample_rate").toString(), QStringLiteral("44100"));
        EXPECT_EQ(audio.value("channels").toInt(), 2);
    }
    EXPECT_TRUE(ExportFixtures::decodeErrors(written).isEmpty());
    // last() needs a non-empty list, so this check has to end the test when it fails. 1.0 may come
    // only as the final report; the values before it stay at or below 0.99, which lets a listener
    // take 1.0 to mean finished.
    ASSERT_FALSE(log.values.isEmpty());
    EXPECT_EQ(log.values.last(), 1.0);
    for (qsizetype i = 0; i + 1 < log.values.size(); ++i)
        EXPECT_LE(log.values[i], 0.99);
}

QString rotatedHlg()
{
    return VideoToolFixtures::rotatedCopy(MediaFixtures::hlg(), QStringLiteral("hlg-rotated.mp4"));
}

// The HLG and PQ sources go through the same yuv420p and bt709 checks as the SDR ones, whichever
// codec is picked. rotationKept shows the other way of treating a turned source: the sides stay
// 160×120 and the display matrix is carried over.
INSTANTIATE_TEST_SUITE_P(
    Sources, CompressOutputs,
    ::testing::Values(
        OutputCase{"h264", MediaFixtures::h264WithAudio, Compress::VideoCodec::h264, "h264", 160, 120, false, true},
        OutputCase{"hevcSilent", MediaFixtures::h264Silent, Compress::VideoCodec::hevc, "hevc", 160, 120, false, false},
        OutputCase{"oddSize", oddSizedClip, Compress::VideoCodec::h264, "h264", 160, 120, false, false},
        OutputCase{"rotationKept", MediaFixtures::rotated90, Compress::VideoCodec::h264, "h264", 160, 120, true, false},
        OutputCase{"hlgToneMapped", MediaFixtures::hlg, Compress::VideoCodec::hevc, "hevc", 160, 120, false, false},
        OutputCase{"pqToneMapped", MediaFixtures::pq, Compress::VideoCodec::h264, "h264", 160, 120, false, false},
        // Tone-mapped pictures are drawn upright: sides exchanged, no display matrix.
        OutputCase{"hlgRotatedUpright", rotatedHlg, Compress::VideoCodec::h264, "h264", 120, 160, false, false}),
    [](const auto &info) { return std::string(info.param.name); });

struct SizeCase {
    const char *name;
    Compress::VideoCodec codec;
    double targetMB;
};

// Both codecs are tried at two sizes, so a result that ignores the target cannot fit all the
// cases: 300,000 and 500,000 bytes allow ranges that do not overlap.
class CompressSizes : public CompressJobTest, public ::testing::WithParamInterface<SizeCase> {};

// The encoders' rate control under a buffer limit depends on how their threads happen to run, so the same
// encode can come out a few percent apart on a busy machine: the first pass may overshoot, and then the second
// pass brings the file in. What the job promises is the file it leaves, whichever pass made it.
TEST_P(CompressSizes, LandsWithinFivePercentOfTheTarget)
{
    const QString source = busyClip();
    ASSERT_FALSE(source.isEmpty());
    CompressOptions options;
    options.preset = CompressPreset::custom;
    // customAim is left at its default, which has to be size here: with the quality aim
    // targetBytes() is empty, and dereferencing it below would be undefined.
    options.customTargetMB = GetParam().targetMB;
    options.codec = GetParam().codec;
    ProgressLog log;
    const JobOutput output = compress(source, options, &log);
    // 0.3 MB is 300,000 bytes, so the file may have 240,000 to 315,000. Over 4 s the plan comes to
    // about 300,000 × 8 / 4 × 0.95 − 128,000 = 442,000 bit/s for the pictures.
    const qint64 target = *options.targetBytes();
    // A source already below the target is encoded at its own bitrate, and the size would then say
    // nothing about aiming. This makes sure that the target is what limits the plan.
    ASSERT_LT(CompressVideoJob(itemFor(source), options).plannedVideoBitrate(),
              CompressMath::sourceVideoBitrate(QFileInfo(source).size(), ExportFixtures::formatDuration(source)));
    // A first pass that fits reports 0.9 and then 1.0 with nothing between; a second pass reports between.
    const bool secondPass =
        std::any_of(log.values.begin(), log.values.end(), [](double v) { return v > 0.9 && v < 1.0; });
    ASSERT_FALSE(log.values.isEmpty());
    EXPECT_EQ(log.values.last(), 1.0);
    EXPECT_LE(output.byteSize, qint64(target * 1.05));
    EXPECT_GE(output.byteSize, qint64(target * 0.80));
    std::printf("[ size ] %s target %lld bytes, %s pass %lld bytes (%.1f %%)\n", GetParam().name,
                static_cast<long long>(target), secondPass ? "second" : "first",
                static_cast<long long>(output.byteSize), 100.0 * double(output.byteSize) / double(target));
}

INSTANTIATE_TEST_SUITE_P(Targets, CompressSizes,
                         ::testing::Values(SizeCase{"h264_300k", Compress::VideoCodec::h264, 0.3},
                                           SizeCase{"h264_500k", Compress::VideoCodec::h264, 0.5},
                                           SizeCase{"hevc_300k", Compress::VideoCodec::hevc, 0.3},
                                           SizeCase{"hevc_500k", Compress::VideoCodec::hevc, 0.5}),
                         [](const auto &info) { return std::string(info.param.name); });

// By the plan's arithmetic the floor gives about (150,000 + 128,000) × 4 / 8 = 139,000 bytes, far
// above 21,000, which is the target plus 5 %. A file that is still too large after the second pass
// is returned as a result, not reported as an error.
TEST_F(CompressJobTest, OvershootTakesOneSecondPassThatStands)
{
    // 20 kB for 4 s cannot be met: the plan sits at the 150 kbit/s floor and the output overshoots.
    CompressOptions options;
    options.preset = CompressPreset::custom;
    options.customTargetMB = 0.02;
    ProgressLog log;
    const JobOutput output = compress(busyClip(), options, &log);
    EXPECT_GT(output.byteSize, 21'000);
    EXPECT_TRUE(std::any_of(log.values.begin(), log.values.end(), [](double v) { return v > 0.9 && v < 1.0; }));
    EXPECT_EQ(log.values.last(), 1.0);
    // The folder holds the output and nothing else, so neither pass may leave another file beside
    // it.
    EXPECT_EQ(QDir(staging()).entryList(QDir::Files), QStringList{QFileInfo(output.url.toLocalFile()).fileName()});
}

// source receives the sandbox root because some fixtures write a broken file there. That is
// outside staging, so it does not disturb the emptiness check. Lambdas without captures convert to
// this plain function pointer.
struct FailureCase {
    const char *name;
    QString (*source)(const QString &folder);
    const char *sentence;
};

class CompressFailures : public CompressJobTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CompressFailures, SaySoAndLeaveNothing)
{
    const QString source = GetParam().source(root());
    // Returning normally counts as a failure here, and an exception other than ToolError leaves
    // the test body, which gtest reports as a failure as well.
    try {
        compress(source);
        ADD_FAILURE() << "no failure";
    } catch (const ToolError &error) {
        EXPECT_EQ(error.userMessage(), QString::fromUtf8(GetParam().sentence));
    }
    // Hidden files are listed too, so a temporary file with a leading dot would be noticed.
    EXPECT_TRUE(QDir(staging()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Sources, CompressFailures,
    ::testing::Values(
        FailureCase{"audioOnly", [](const QString &) { return MediaFixtures::sineWav(); },
                    "This file has no video to compress."},
        FailureCase{"notMedia", [](const QString &folder) { return MediaFixtures::notMedia(folder); },
                    "Couldn't read this video."},
        FailureCase{"cutShort", [](const QString &folder) { return MediaFixtures::cutShortClip(folder); },
                    "Couldn't read this video."}),
    [](const auto &info) { return std::string(info.param.name); });

/// 2×2 pictures: x264 takes them, x265 refuses to open for them.
QString tinyClip()
{
    return MediaFixtures::clip(QStringLiteral("tiny-2x2.mp4"), MediaFixtures::videoSource(0.2, QStringLiteral("2x2")));
}

TEST_F(CompressJobTest, OutputSideFailuresNameTheirStep)
{
    // Calls encode directly to choose the exact destination, codec and bitrate. When nothing is
    // thrown it returns an empty string, which matches none of the expected sentences.
    const auto failure = [this](const QString &source, const QString &destination, Compress::VideoCodec codec) {
        try {
            VideoCompressor().encode(source, destination, 500'000, codec, {}, CancelToken());
        } catch (const ToolError &error) {
            EXPECT_FALSE(error.detail().isEmpty()) << error.what();
            return error.userMessage();
        }
        return QString();
    };
    EXPECT_EQ(failure(tinyClip(), path(QStringLiteral("tiny.mp4")), Compress::VideoCodec::hevc),
              QStringLiteral("Couldn't set up the compressor."));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("tiny.mp4"))));
    // This source and codec work together, so the missing folder is the one thing left to fail,
    // and the sentence has to name writing rather than setup.
    EXPECT_EQ(failure(MediaFixtures::h264Silent(), path(QStringLiteral("missing/out.mp4")), Compress::VideoCodec::h264),
              QStringLiteral("Couldn't write the compressed video."));
}

TEST_F(CompressJobTest, CancelLeavesNoOutput)
{
    CancelToken cancel;
    const QString source = busyClip();
    // The callback holds one copy of the token and the job is handed another, so this works only
    // because copies share their state. Waiting until 0.2 lets the encode get under way before it
    // is stopped.
    EXPECT_THROW(CompressVideoJob(itemFor(source), CompressOptions{})
                     .run(QUrl::fromLocalFile(staging()),
                          [cancel](double fraction) {
                              if (fraction > 0.2)
                                  cancel.cancel();
                          },
                          cancel),
                 Cancelled);
    EXPECT_TRUE(QDir(staging()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

} // namespace
