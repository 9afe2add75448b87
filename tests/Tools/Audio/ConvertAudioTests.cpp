/*
 * Runs ConvertAudioJob on generated files and checks the results with ffprobe and packet digests.
 * The fixture's convert() runs one job into the staging folder, logs its progress and returns the
 * output path, which the tests then inspect. isStreamCopy() separates the M4A cases that must be
 * copied from those that must be encoded anew. Other tests cover PCM output, sources without
 * audio, a leftover output file and cancelling.
 */
#include "AudioTestFixtures.h"
#include "Support/ExternalTools.h"
#include "Support/TestSandbox.h"

#include "Engine/ToolError.h"
#include "Tools/Audio/Convert/ConvertAudioJob.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <mutex>

namespace {

// ffmpeg's aac encoder makes the LC profile unless told otherwise, so sources made with these
// arguments qualify for copying into an M4A.
const QStringList kAac{QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-b:a"), QStringLiteral("96k")};

// Sources sit in the sandbox itself and outputs in its staging folder, so both can have the same
// file name without clashing.
class ConvertAudioTest : public TestSandbox {
protected:
    void SetUp() override
    {
        TestSandbox::SetUp();
        QDir().mkpath(staging());
    }

    QString staging() const { return path(QStringLiteral("staging")); }

    /// Runs a convert job on `source` and returns its output path; records the progress reports.
    QString convert(const QString &source, AudioConvertFormat format, const CancelToken &cancel = CancelToken())
    {
        // The item carries no duration, so the job has to manage without that hint.
        const ConvertAudioJob job(AudioTestFixtures::itemFor(source), {format, Mp3Preset::vbrHigh}, HelperPrograms());
        const JobOutput output = job.run(
            QUrl::fromLocalFile(staging()),
            [this](double value) {
                // The lock keeps the list intact should the job report from another thread.
                std::lock_guard lock(m_mutex);
                m_progress << value;
            },
            cancel);
        EXPECT_EQ(output.byteSize, QFileInfo(output.url.toLocalFile()).size());
        return output.url.toLocalFile();
    }

    // Checks the range of the reports and the final value, but not that they rise. The list is
    // never cleared, so it covers each convert() call made so far in the test, and it must not be
    // empty.
    void expectProgressEndsAtOne()
    {
        std::lock_guard lock(m_mutex);
        ASSERT_FALSE(m_progress.isEmpty());
        EXPECT_DOUBLE_EQ(m_progress.last(), 1.0);
        for (const double value : m_progress) {
            EXPECT_GE(value, 0.0);
            EXPECT_LE(value, 1.0);
        }
    }

    // Guards m_progress, which convert() fills and expectProgressEndsAtOne() reads.
    std::mutex m_mutex;
    QList<double> m_progress;
};

TEST_F(ConvertAudioTest, AacLcToM4aCopiesThePacketsUnchanged)
{
    const QString source = path(QStringLiteral("talk.m4a"));
    ASSERT_TRUE(AudioTestFixtures::makeTone(source, 1.0, 44'100, 2, kAac));

    const QString output = convert(source, AudioConvertFormat::m4a);

    EXPECT_EQ(QFileInfo(output).fileName(), QStringLiteral("talk.m4a"));
    // The output has the same file name as the source here, so only the folder shows that the job
    // did not hand back the source.
    EXPECT_EQ(QFileInfo(output).absolutePath(), QFileInfo(staging()).absoluteFilePath());
    // ffprobe names this container with a list of formats, so the text is searched and not
    // compared as a whole.
    EXPECT_TRUE(AudioTestFixtures::formatName(output).contains(QStringLiteral("m4a")));
    EXPECT_TRUE(AudioTestFixtures::isStreamCopy(output, source));
    // An AAC frame of 1024 samples lasts about 23 ms at 44100 Hz, so the tolerance is roughly two
    // frames.
    EXPECT_NEAR(AudioTestFixtures::duration(output), 1.0, 0.05);
    expectProgressEndsAtOne();
}

TEST_F(ConvertAudioTest, RawAdtsAacToM4aIsCopiedIntoAPlayableFile)
{
    // The .aac extension makes ffmpeg write a bare ADTS stream, which has no container header to
    // take over.
    const QString source = path(QStringLiteral("voice.aac"));
    ASSERT_TRUE(AudioTestFixtures::makeTone(source, 1.0, 44'100, 1, kAac));

    const QString output = convert(source, AudioConvertFormat::m4a);

    const QJsonObject stream = AudioTestFixtures::audioStream(output);
    EXPECT_EQ(stream.value(QStringLiteral("codec_name")).toString(), QStringLiteral("aac"));
    EXPECT_EQ(stream.value(QStringLiteral("channels")).toInt(), 1);
    // ADTS has no field that marks encoder delay or padding, so those samples may count as sound.
    // Each extra frame adds about 23 ms.
    EXPECT_NEAR(AudioTestFixtures::duration(output), 1.0, 0.1);
    // The whole file decodes without errors.
    const auto decoded = ExternalTools::runOrFail(QStringLiteral("ffmpeg"),
                                                  {QStringLiteral("-nostdin"), QStringLiteral("-v"),
                                                   QStringLiteral("error"), QStringLiteral("-i"), output,
                                                   QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
    // ffmpeg can report a damaged packet and still exit with 0, so its error output has to be
    // empty as well.
    EXPECT_TRUE(decoded.standardError.isEmpty()) << decoded.standardError.toStdString();
}

TEST_F(ConvertAudioTest, VideoWithAacSoundGivesAnAudioOnlyCopy)
{
    const QString source = path(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(AudioTestFixtures::makeVideo(source, 1.0, kAac));

    const QString output = convert(source, AudioConvertFormat::m4a);

    // Counts all streams, since audioStream() would not reveal a picture stream that was left in.
    EXPECT_EQ(AudioTestFixtures::streamCount(output), 1);
    EXPECT_TRUE(AudioTestFixtures::isStreamCopy(output, source));
}

// One source that must be encoded anew. The extension of `file` also picks the container ffmpeg
// writes, and `video` chooses makeVideo() over makeTone(). `name` becomes part of the test's name,
// so it has to be unique within the list.
struct ReencodeCase {
    const char *name;
    const char *file;
    QStringList codecArguments;
    bool video;
};

class ConvertToM4aReencodes : public ConvertAudioTest, public ::testing::WithParamInterface<ReencodeCase> {};

TEST_P(ConvertToM4aReencodes, ToAudioOnlyAacLc)
{
    const ReencodeCase &c = GetParam();
    const QString source = path(QString::fromLatin1(c.file));
    ASSERT_TRUE(c.video ? AudioTestFixtures::makeVideo(source, 1.0, c.codecArguments)
                        : AudioTestFixtures::makeTone(source, 1.0, 44'100, 2, c.codecArguments));

    const QString output = convert(source, AudioConvertFormat::m4a);

    EXPECT_EQ(AudioTestFixtures::streamCount(output), 1);
    const QJsonObject stream = AudioTestFixtures::audioStream(output);
    EXPECT_EQ(stream.value(QStringLiteral("codec_name")).toString(), QStringLiteral("aac"));
    EXPECT_EQ(stream.value(QStringLiteral("profile")).toString(), QStringLiteral("LC"));
    EXPECT_NEAR(AudioTestFixtures::duration(output), 1.0, 0.1);
    // For the AacMain source the codec is aac before and after, so the profile and this comparison
    // are what show a new encoding.
    EXPECT_FALSE(AudioTestFixtures::isStreamCopy(output, source));
    expectProgressEndsAtOne();
}

INSTANTIATE_TEST_SUITE_P(
    NotAacLc, ConvertToM4aReencodes,
    ::testing::Values(
        ReencodeCase{"Mp3", "song.mp3", {QStringLiteral("-c:a"), QStringLiteral("libmp3lame")}, false},
        ReencodeCase{"Wav", "take.wav", {QStringLiteral("-c:a"), QStringLiteral("pcm_s16le")}, false},
        // AAC, but not the low-complexity flavour an M4A holds: it is re-encoded, not copied.
        ReencodeCase{"AacMain",
                     "main.m4a",
                     {QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-profile:a"),
                      QStringLiteral("aac_main")},
                     false},
        ReencodeCase{"VideoWithMp3Sound", "clip.mov", {QStringLiteral("-c:a"), QStringLiteral("libmp3lame")}, true}),
    [](const auto &info) { return std::string(info.param.name); });

// One PCM conversion. `sourceChannels` is what the tone is made with and `channels` what the
// output must have: 6 becomes 2, while 1 stays 1.
struct PcmCase {
    const char *name;
    AudioConvertFormat format;
    int sourceRate;
    int sourceChannels;
    int channels;
    const char *codec;
    const char *container;
};

class ConvertToPcm : public ConvertAudioTest, public ::testing::WithParamInterface<PcmCase> {};

TEST_P(ConvertToPcm, Writes16BitAtTheSourceRateWithAtMostTwoChannels)
{
    const PcmCase &c = GetParam();
    // The name has two dots to show that only the last suffix is replaced: a.b.m4a becomes
    // a.b.wav, not a.wav.
    const QString source = path(QStringLiteral("a.b.m4a"));
    ASSERT_TRUE(AudioTestFixtures::makeTone(source, 1.0, c.sourceRate, c.sourceChannels, kAac));

    const QString output = convert(source, c.format);

    EXPECT_EQ(QFileInfo(output).fileName(),
              QStringLiteral("a.b.") + AudioConvertFormats::fileExtension(c.format));
    EXPECT_EQ(AudioTestFixtures::formatName(output), QLatin1String(c.container));
    const QJsonObject stream = AudioTestFixtures::audioStream(output);
    EXPECT_EQ(stream.value(QStringLiteral("codec_name")).toString(), QLatin1String(c.codec));
    // ffprobe gives the sample rate as a string but the channel count as a number. Calling toInt()
    // directly on the string value would yield 0.
    EXPECT_EQ(stream.value(QStringLiteral("sample_rate")).toString().toInt(), c.sourceRate);
    EXPECT_EQ(stream.value(QStringLiteral("channels")).toInt(), c.channels);
    EXPECT_NEAR(AudioTestFixtures::duration(output), 1.0, 0.05);
    expectProgressEndsAtOne();
}

// WAV stores its samples little-endian and AIFF big-endian, hence pcm_s16le for one and pcm_s16be
// for the other.
INSTANTIATE_TEST_SUITE_P(
    Formats, ConvertToPcm,
    ::testing::Values(PcmCase{"WavSixChannels", AudioConvertFormat::wav, 48'000, 6, 2, "pcm_s16le", "wav"},
                      PcmCase{"WavMono", AudioConvertFormat::wav, 22'050, 1, 1, "pcm_s16le", "wav"},
                      PcmCase{"AiffSixChannels", AudioConvertFormat::aiff, 48'000, 6, 2, "pcm_s16be", "aiff"},
                      PcmCase{"AiffMono", AudioConvertFormat::aiff, 22'050, 1, 1, "pcm_s16be", "aiff"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ConvertAudioTest, FileWithoutAudioFailsWithItsSentenceAndWritesNothing)
{
    const QString source = path(QStringLiteral("silent.mp4"));
    ASSERT_TRUE(AudioTestFixtures::makeVideo(source, 1.0, {}));
    for (const AudioConvertFormat format : AudioConvertFormats::all()) {
        // ADD_FAILURE() is reached only when convert() returns normally. Any exception other than
        // ToolError leaves the loop and fails the test.
        try {
            convert(source, format);
            ADD_FAILURE() << "no error for " << AudioConvertFormats::toString(format).toStdString();
        } catch (const ToolError &error) {
            EXPECT_EQ(error.userMessage(), QStringLiteral("This file has no audio to convert."));
            EXPECT_TRUE(error.detail().isEmpty());
        }
    }
    // Checked after the loop, so an output left behind by any of the formats shows up here.
    EXPECT_TRUE(QDir(staging()).isEmpty());
}

TEST_F(ConvertAudioTest, AnOldOutputInTheStagingFolderIsReplaced)
{
    const QString source = path(QStringLiteral("take.wav"));
    ASSERT_TRUE(AudioTestFixtures::makeTone(source, 1.0, 44'100, 1, {}));
    // This is the very name the job will pick, as take.wav converts to take.aiff. The text is no
    // AIFF data, so the format check below passes only if the file was replaced.
    writeFile(QStringLiteral("staging/take.aiff"), "stale");

    const QString output = convert(source, AudioConvertFormat::aiff);

    EXPECT_EQ(AudioTestFixtures::formatName(output), QStringLiteral("aiff"));
}

TEST_F(ConvertAudioTest, CancellingARunningM4aExportEndsWithTheCancellation)
{
    const QString source = path(QStringLiteral("long.wav"));
    // The cancellation counts only if work remains when the first report arrives. Twenty seconds
    // of sound leave more of it than the one-second tones used elsewhere.
    ASSERT_TRUE(AudioTestFixtures::makeTone(source, 20.0, 44'100, 2, {}));
    CancelToken cancel;
    const ConvertAudioJob job(AudioTestFixtures::itemFor(source), {AudioConvertFormat::m4a, Mp3Preset::vbrHigh},
                              HelperPrograms());
    // The first report comes from the running export: cancel right there.
    EXPECT_THROW(job.run(QUrl::fromLocalFile(staging()), [&cancel](double) { cancel.cancel(); }, cancel), Cancelled);
}

} // namespace
