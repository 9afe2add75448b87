/*
 * Cuts short generated recordings and clips with TrimAudioJob, then probes the written files for
 * length, streams, codec and packets. A test makes its source in the sandbox, turns ranges into
 * options with marks(), and runs the job through trim(), which checks the reported size and
 * progress and hands back the output path. expectFailure() sends its job through the same helper
 * and expects a ToolError instead. The runs of one test share a staging folder and a progress
 * list, and neither is emptied between runs.
 */
#include "AudioTestFixtures.h"
#include "Support/ExternalTools.h"
#include "Support/TestSandbox.h"

#include "Engine/ToolError.h"
#include "Tools/Audio/Trim/TrimAudioJob.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <mutex>

namespace {

// Encoder arguments in ffmpeg's form; the fixtures take them to decide how the sound of a source
// is stored.
const QStringList kAac{QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-b:a"), QStringLiteral("96k")};
const QStringList kPcm{QStringLiteral("-c:a"), QStringLiteral("pcm_s16le")};

// Start and end are seconds in the source. The mode decides what the ranges mean: {1, 2.5} on a 4
// s file leaves 1.5 s with keep and 2.5 s with remove. Each range gets a fresh id, and the list
// keeps the order given.
TrimOptions marks(TrimMode mode, const QList<std::pair<double, double>> &ranges)
{
    TrimOptions options;
    options.mode = mode;
    for (const auto &[start, end] : ranges)
        options.segments << TrimSegment{QUuid::createUuid(), start, end};
    return options;
}

// Gives each test its own sandbox with a staging folder for the job to write into.
class TrimAudioTest : public TestSandbox {
protected:
    void SetUp() override
    {
        TestSandbox::SetUp();
        // staging() lies under the sandbox path, so the base class is set up first.
        QDir().mkpath(staging());
    }

    QString staging() const { return path(QStringLiteral("staging")); }

    // Runs the job to its end and returns the local path of what it wrote. A ToolError passes
    // straight through, which expectFailure() relies on; the size and progress checks are then
    // skipped. The MP3 preset is fixed, so cases differ only in marks and format.
    QString trim(const FileItem &item, const TrimOptions &options, AudioTrimFormat format)
    {
        const TrimAudioJob job(item, options, format, Mp3Preset::cbr128,
                               HelperPrograms(QStringList{QStringLiteral("/usr/bin")}));
        const JobOutput output = job.run(
            QUrl::fromLocalFile(staging()),
            [this](double value) {
                // The lock lets the job report from a thread other than the one that reads the
                // list below.
                std::lock_guard lock(m_mutex);
                m_progress << value;
            },
            CancelToken());
        EXPECT_EQ(output.byteSize, QFileInfo(output.url.toLocalFile()).size());
        std::lock_guard lock(m_mutex);
        EXPECT_FALSE(m_progress.isEmpty());
        // EXPECT_FALSE carries on after a failure, and last() must not be called on an empty list.
        if (!m_progress.isEmpty()) {
            EXPECT_DOUBLE_EQ(m_progress.last(), 1.0);
        }
        return output.url.toLocalFile();
    }

    // Expects the job to stop with exactly this sentence, no technical detail and nothing left in
    // staging. Use it before any successful trim() in the same test, because a finished output in
    // the shared folder would fail the last check.
    void expectFailure(const FileItem &item, const TrimOptions &options, AudioTrimFormat format, const QString &sentence)
    {
        try {
            trim(item, options, format);
            // Records the failure without throwing a ToolError, so the handler below does not take
            // it for the job's own error.
            ADD_FAILURE() << "no error, expected " << sentence.toStdString();
        } catch (const ToolError &error) {
            EXPECT_EQ(error.userMessage(), sentence);
            EXPECT_TRUE(error.detail().isEmpty());
        }
        EXPECT_TRUE(QDir(staging()).isEmpty());
    }

    std::mutex m_mutex;
    QList<double> m_progress;
};

// One trim of the 4 s source together with the length it should give.
struct TrimCase {
    // Becomes the last part of the test's name, so it has to be unique and made of letters and
    // digits.
    const char *name;
    AudioTrimFormat format;
    TrimMode mode;
    QList<std::pair<double, double>> ranges;
    // Worked out from the ranges: keeping 0–1 and 2–3 gives 1 + 1 = 2 s, while removing 1–2.5
    // leaves 1 + 1.5 = 2.5 s.
    double expectedSeconds;
    bool durationKnown; ///< whether the item carries the probe's duration
};

class TrimAudioDurations : public TrimAudioTest, public ::testing::WithParamInterface<TrimCase> {};

TEST_P(TrimAudioDurations, OutputHoldsTheKeptRangesEndToEnd)
{
    // Every case cuts the same 4 s stereo tone, so changing its length means recalculating the
    // expected seconds of the remove cases.
    const TrimCase &c = GetParam();
    const QString source = path(QStringLiteral("Podcast.wav"));
    ASSERT_TRUE(AudioTestFixtures::makeTone(source, 4.0, 44'100, 2, kPcm));
    // Without a duration the job has to find the end of the file itself. Removing 0–1 shows it:
    // the expected 3 s can only come from knowing that the file ends at 4 s.
    const FileItem item = AudioTestFixtures::itemFor(source, c.durationKnown ? std::optional(4.0) : std::nullopt);

    const QString output = trim(item, marks(c.mode, c.ranges), c.format);

    // The dot is part of the literal, so fileExtension() has to return the bare extension.
    EXPECT_EQ(QFileInfo(output).fileName(),
              QStringLiteral("Podcast trimmed.") + AudioTrimFormats::fileExtension(c.format));
    EXPECT_EQ(AudioTestFixtures::streamCount(output), 1);
    const QJsonObject stream = AudioTestFixtures::audioStream(output);
    EXPECT_EQ(stream.value(QStringLiteral("codec_name")).toString(),
              c.format == AudioTrimFormat::mp3 ? QStringLiteral("mp3") : QStringLiteral("aac"));
    // MP3 frames and AAC priming round the length up by a few hundredths.
    EXPECT_NEAR(AudioTestFixtures::duration(output), c.expectedSeconds, 0.08);
}

INSTANTIATE_TEST_SUITE_P(
    ModesAndFormats, TrimAudioDurations,
    ::testing::Values(
        TrimCase{"KeepTwoRangesM4a", AudioTrimFormat::m4a, TrimMode::keep, {{0, 1}, {2, 3}}, 2.0, true},
        TrimCase{"KeepTwoRangesMp3", AudioTrimFormat::mp3, TrimMode::keep, {{0, 1}, {2, 3}}, 2.0, true},
        TrimCase{"RemoveMiddleM4a", AudioTrimFormat::m4a, TrimMode::remove, {{1, 2.5}}, 2.5, true},
        TrimCase{"RemoveMiddleMp3", AudioTrimFormat::mp3, TrimMode::remove, {{1, 2.5}}, 2.5, true},
        // The probe has not reported yet: the duration comes from the file itself.
        TrimCase{"KeepWithoutProbedDurationM4a", AudioTrimFormat::m4a, TrimMode::keep, {{0.5, 2}}, 1.5, false},
        TrimCase{"RemoveWithoutProbedDurationMp3", AudioTrimFormat::mp3, TrimMode::remove, {{0, 1}}, 3.0, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TrimAudioTest, SecondPieceOfAKeepTrimFollowsTheFirstWithoutAGap)
{
    // Left channel silent for the first second, a tone from 2 s on: keeping 0–1 and 2–3 gives silence, then
    // the tone from 1 s on.
    const QString source = path(QStringLiteral("steps.wav"));
    // The commas inside the expression are escaped because ffmpeg would otherwise read them as
    // separators between filters.
    ASSERT_TRUE(ExternalTools::ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                       QStringLiteral("aevalsrc=if(gte(t\\,2)\\,sin(2*PI*440*t)\\,0):s=44100:d=4"),
                                       QStringLiteral("-c:a"), QStringLiteral("pcm_s16le"), source}));
    const QString output = trim(AudioTestFixtures::itemFor(source, 4.0),
                                marks(TrimMode::keep, {{0, 1}, {2, 3}}), AudioTrimFormat::mp3);

    // Returns the peak level, in dB, of the half second from start. The options before -i limit
    // what is read, and the null output means only the measurement on standard error is of use.
    auto loudness = [&](double start) {
        const auto result = ExternalTools::runOrFail(
            QStringLiteral("ffmpeg"),
            {QStringLiteral("-nostdin"), QStringLiteral("-ss"), QString::number(start), QStringLiteral("-t"),
             QStringLiteral("0.5"), QStringLiteral("-i"), output, QStringLiteral("-af"), QStringLiteral("volumedetect"),
             QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
        const QString text = QString::fromUtf8(result.standardError);
        const qsizetype at = text.indexOf(QStringLiteral("max_volume: "));
        // "max_volume: " is 12 characters long, so mid() starts at the number and section() drops
        // the unit after it. A report without that text gives 0.0.
        return at < 0 ? 0.0 : text.mid(at + 12).section(QLatin1Char(' '), 0, 0).toDouble();
    };
    // The windows keep clear of the join at 1 s. 0.2–0.7 lies in the first piece, and 1.2–1.7
    // holds what was 2.2–2.7 s in the source, where the tone sounds.
    EXPECT_LT(loudness(0.2), -60.0);
    EXPECT_GT(loudness(1.2), -10.0);
}

// Compares packet digests: encoding again would give packets that the source does not hold.
TEST_F(TrimAudioTest, AacSourceSavedAsM4aCopiesItsPackets)
{
    const QString source = path(QStringLiteral("talk.m4a"));
    ASSERT_TRUE(AudioTestFixtures::makeTone(source, 3.0, 44'100, 2, kAac));

    const QString output = trim(AudioTestFixtures::itemFor(source, 3.0), marks(TrimMode::keep, {{0, 1.5}}),
                                AudioTrimFormat::m4a);

    const QStringList all = AudioTestFixtures::packetDigests(source);
    const QStringList copied = AudioTestFixtures::packetDigests(output);
    // The loop below would pass without checking anything if no packets were found.
    ASSERT_FALSE(copied.isEmpty());
    EXPECT_LT(copied.size(), all.size());
    for (const QString &digest : copied)
        EXPECT_TRUE(all.contains(digest)) << "re-encoded packet " << digest.toStdString();
    EXPECT_NEAR(AudioTestFixtures::duration(output), 1.5, 0.08);
}

TEST_F(TrimAudioTest, VideoSoundIsTrimmedToAnAudioOnlyFile)
{
    const QString source = path(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(AudioTestFixtures::makeVideo(source, 2.0, kAac));

    // The two outputs can share the staging folder because their extensions differ.
    for (const AudioTrimFormat format : AudioTrimFormats::all()) {
        const QString output =
            trim(AudioTestFixtures::itemFor(source, 2.0), marks(TrimMode::keep, {{0.5, 1.5}}), format);
        // A single stream means the picture was left out.
        EXPECT_EQ(AudioTestFixtures::streamCount(output), 1);
        EXPECT_NEAR(AudioTestFixtures::duration(output), 1.0, 0.08);
    }
}

TEST_F(TrimAudioTest, NothingToKeepFailsWithItsSentenceAndWritesNothing)
{
    const QString source = path(QStringLiteral("take.wav"));
    ASSERT_TRUE(AudioTestFixtures::makeTone(source, 2.0, 44'100, 1, kPcm));
    const QString sentence = QStringLiteral("Choose at least one part of the audio to keep.");
    const FileItem item = AudioTestFixtures::itemFor(source, 2.0);

    // The removed range covers the whole 2 s, so nothing remains.
    expectFailure(item, marks(TrimMode::remove, {{0, 2}}), AudioTrimFormat::m4a, sentence);
    // With keep, an empty list keeps nothing. In the call after this one, 1.0009 × 600 = 600.54
    // and 1.002 × 600 = 601.2 both round to 601, so start and end meet.
    expectFailure(item, marks(TrimMode::keep, {}), AudioTrimFormat::mp3, sentence);
    // Longer than the 1 ms tolerance, but nothing once both ends are rounded to 1/600 s.
    expectFailure(item, marks(TrimMode::keep, {{1.0009, 1.002}}), AudioTrimFormat::m4a, sentence);
    // A file whose length cannot be found out either way is the file's fault, not the marks'.
    const QString broken = writeFile(QStringLiteral("broken.wav"), "not audio");
    try {
        // Removing nothing would keep a readable file whole, so these marks cannot be the cause of
        // the error. The item carries no duration, which forces the job to look into the file.
        trim(AudioTestFixtures::itemFor(broken), marks(TrimMode::remove, {}), AudioTrimFormat::m4a);
        ADD_FAILURE() << "no error for a file that is not audio";
    } catch (const ToolError &error) {
        EXPECT_EQ(error.userMessage(), QStringLiteral("Pellovane couldn't read this audio."));
        // The error also names the file at fault, which expectFailure() does not check.
        EXPECT_EQ(error.path(), broken);
    }
    EXPECT_TRUE(QDir(staging()).isEmpty());
}

TEST_F(TrimAudioTest, FileWithoutAudioFailsWithItsSentence)
{
    const QString source = path(QStringLiteral("silent.mp4"));
    // Empty encoder arguments make a clip without sound. The marks used below fit its 1 s, so the
    // missing audio is the only reason to fail.
    ASSERT_TRUE(AudioTestFixtures::makeVideo(source, 1.0, {}));
    expectFailure(AudioTestFixtures::itemFor(source, 1.0), marks(TrimMode::keep, {{0, 0.5}}), AudioTrimFormat::m4a,
                  QStringLiteral("This file has no audio to trim."));
}

} // namespace
