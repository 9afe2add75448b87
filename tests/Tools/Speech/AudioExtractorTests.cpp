// The speech engines' audio: a 16 kHz mono float WAV from the first audio track of any clip, checked with
// ffprobe; clips without audio, cancellation and progress.

#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Support/ExternalTools.h"
#include "Support/Measurements.h"
#include "Support/MediaFixtures.h"
#include "Support/MediaReadings.h"
#include "Support/TestSandbox.h"
#include "Tools/Speech/AudioExtractor.h"

#include <QFileInfo>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Two seconds of H.264 video with a stereo AAC tone. Extraction has to both resample it, from
// 48000 to 16000 samples a second, and mix two channels down to one.
QString stereo48kClip()
{
    return MediaFixtures::clip(QStringLiteral("speech-48k-stereo.mp4"),
                               MediaFixtures::videoSource(2.0) + MediaFixtures::sineSource(2.0, 48000, 440)
                                   + QStringList{"-ac", "2", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac",
                                                 "-shortest"});
}

/// An audio-only file with two tracks: a 440 Hz tone first, an 880 Hz tone second.
QString twoTrackAudio()
{
    // The two -map options are needed because ffmpeg by default picks a single audio stream for
    // the output. Their order fixes which tone becomes the first track.
    return MediaFixtures::clip(QStringLiteral("two-tones.mka"),
                               MediaFixtures::sineSource(1.0, 44100, 440) + MediaFixtures::sineSource(1.0, 44100, 880)
                                   + QStringList{"-map", "0:a", "-map", "1:a", "-c:a", "pcm_s16le"});
}

} // namespace

class AudioExtractorTest : public TestSandbox {};

TEST_F(AudioExtractorTest, WritesSixteenKilohertzMonoFloatWave)
{
    struct Row {
        const char *name;
        QString source;
        double seconds;
        // Expected main frequency in Hz; 0 skips that check.
        double tone;
    };
    const Row rows[] = {
        {"48 kHz stereo video", stereo48kClip(), 2.0, 440},
        {"audio only, first of two tracks", twoTrackAudio(), 1.0, 440},
        {"mono AAC in M4A", MediaFixtures::monoM4a(), 1.0, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // An ASSERT leaves the whole test, so the rows after a missing fixture aren't run either.
        ASSERT_FALSE(row.source.isEmpty());
        // Only the first eight characters of the row's name go into the file name, as in "48 kHz
        // s.wav". A new row must differ within those eight, or it would share another row's
        // destination.
        const QString destination = path(QStringLiteral("%1.wav").arg(QString::fromLatin1(row.name).left(8)));
        QList<double> reports;
        const AudioExtractor::Extracted extracted = AudioExtractor::extractWAV(
            row.source, destination, [&reports](double fraction) { reports << fraction; }, CancelToken::none());

        EXPECT_EQ(extracted.path, destination);
        // The tolerance of 0.05 s is 800 samples at 16000 a second.
        EXPECT_NEAR(extracted.duration, row.seconds, 0.05);
        const QJsonObject probe = ExternalTools::ffprobe(destination);
        const QJsonObject audio = ExternalTools::firstStream(probe, QStringLiteral("audio"));
        EXPECT_EQ(probe.value(QStringLiteral("format")).toObject().value(QStringLiteral("format_name")).toString(),
                  QStringLiteral("wav"));
        EXPECT_EQ(audio.value(QStringLiteral("codec_name")).toString(), QStringLiteral("pcm_f32le"));
        // ffprobe's JSON gives the sample rate and the duration as strings but the channel count
        // as a number, hence the different conversions.
        EXPECT_EQ(audio.value(QStringLiteral("sample_rate")).toString(), QStringLiteral("16000"));
        EXPECT_EQ(audio.value(QStringLiteral("channels")).toInt(), 1);
        EXPECT_NEAR(audio.value(QStringLiteral("duration")).toString().toDouble(), row.seconds, 0.05);

        // last() needs a list that isn't empty, so this has to stop the test.
        ASSERT_FALSE(reports.isEmpty());
        EXPECT_EQ(reports.last(), 1.0);
        for (qsizetype i = 0; i < reports.size(); ++i) {
            EXPECT_GE(reports[i], 0.0);
            EXPECT_LE(reports[i], 1.0);
            if (i > 0) {
                // Progress may repeat a value but must not go back.
                EXPECT_GE(reports[i], reports[i - 1]);
            }
        }
        if (row.tone > 0) {
            const std::vector<float> sound = MediaReadings::decodedSound(destination);
            // Leaves out the first and last 0.1 s, so a two-second clip is measured from 0.1 to
            // 1.9. In the two-track file the wrong track would show up as 880 instead of 440.
            EXPECT_NEAR(Measurements::dominantFrequency(sound, 0.1, row.seconds - 0.1), row.tone, 10);
        }
    }
}

TEST_F(AudioExtractorTest, AClipWithoutAudioSaysSoAndWritesNothing)
{
    const QString destination = path(QStringLiteral("silent.wav"));
    QList<double> reports;
    // A try block instead of EXPECT_THROW, because the message and the detail of the error are
    // checked as well.
    try {
        AudioExtractor::extractWAV(MediaFixtures::h264Silent(), destination,
                                   [&reports](double fraction) { reports << fraction; }, CancelToken::none());
        FAIL() << "extracted audio from a clip without any";
    } catch (const ToolError &error) {
        EXPECT_EQ(error.userMessage(), QStringLiteral("This clip has no audio to make subtitles from."));
        EXPECT_TRUE(error.detail().isEmpty());
    }
    // The failure must not leave an empty or partial file at the destination.
    EXPECT_FALSE(QFileInfo::exists(destination));
    // The missing track has to be noticed before any progress is reported.
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(AudioExtractorTest, CancellingStopsWithoutFurtherReports)
{
    CancelToken cancel;
    QList<double> reports;
    // Cancels from inside the progress callback, which makes the moment exact and needs no second
    // thread. The extraction must look at the token again after a report; otherwise a second
    // report would follow.
    const auto progress = [&](double fraction) {
        reports << fraction;
        cancel.cancel(); // after the first block
    };
    // The clip has to be long enough that its first report falls short of 1.0, or there would be
    // nothing left to cancel.
    EXPECT_THROW(AudioExtractor::extractWAV(stereo48kClip(), path(QStringLiteral("cancelled.wav")), progress, cancel),
                 Cancelled);
    EXPECT_EQ(reports.size(), 1);
    // value(0) gives 0.0 for an empty list where at(0) would be out of range, so this line can run
    // even after the count above has failed.
    EXPECT_LT(reports.value(0), 1.0);
}

TEST_F(AudioExtractorTest, AnUnreadableClipGivesTheReadSentence)
{
    // Opens and states 10 s, but its sound stops near 3 s.
    const QString damaged = MediaFixtures::cutShortClip(root());
    // The clip opens, so the error can only come once reading falls short of the stated length.
    // Ending early with a shorter WAV would reach FAIL().
    try {
        AudioExtractor::extractWAV(damaged, path(QStringLiteral("damaged.wav")), {}, CancelToken::none());
        FAIL() << "read a clip cut short as if whole";
    } catch (const ToolError &error) {
        EXPECT_EQ(error.userMessage(), QStringLiteral("Pellovane couldn't read this clip's audio."));
        // Unlike the clip without audio, a read failure carries a technical detail beside the
        // sentence for the user.
        EXPECT_FALSE(error.detail().isEmpty());
    }
}
