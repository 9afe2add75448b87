/*
 * Decodes fixtures to WAV and AIFF through PcmDecoding::decodeToFile and checks the result from
 * two sides: ffprobe describes the written container, and a MediaReader reads the samples back.
 * The parameterised test runs one table row at a time and also follows the progress reports. The
 * plain tests cover byte order, refused outputs, unreadable sources, cancelling, and the rate and
 * channel rules. Each output needs a path where nothing exists yet, because decodeToFile throws on
 * a file that is already there.
 */
#include "Platform/Core/CancelToken.h"
#include "Platform/Media/MediaAsset.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaReader.h"
#include "Platform/Media/PcmDecoding.h"

#include "Support/ExternalTools.h"
#include "Support/MediaFixtures.h"
#include "Support/TestSandbox.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include <functional>
#include <mutex>

namespace {

struct PcmCase {
    const char *name;
    // Called in the test body, so a fixture is asked for only when its case runs; an empty path
    // ends the case at its first assertion.
    std::function<QString()> source;
    // The extension decides the container and with it the byte order: .wav gives pcm_s16le, .aiff
    // and .aif give pcm_s16be.
    const char *outputName;
    const char *codec; // what ffprobe reports for the output
    int sampleRate;
    int channels;
};

void PrintTo(const PcmCase &c, std::ostream *os)
{
    *os << c.name;
}

// The track is dereferenced unchecked, so the file must have an audio track.
int firstAudioTrack(const QString &path)
{
    return MediaAsset::open(path, CancelToken::none()).firstTrack(TrackKind::audio)->index;
}

/// All samples of a 16-bit file as our reader gives them (interleaved, native order).
QByteArray samplesOf(const QString &path)
{
    // Only the sample format is fixed; rate and channel count are left open, so the call asks for
    // no particular value of either.
    MediaReader reader = MediaReader::audio(path, 0, {SampleFormat::s16, std::nullopt, std::nullopt},
                                            CancelToken::none());
    QByteArray bytes;
    // Interleaved samples share plane 0, so appending that one plane takes in all channels.
    while (const std::optional<AudioBuffer> buffer = reader.nextAudioBuffer())
        bytes.append(reinterpret_cast<const char *>(buffer->plane(0)), buffer->planeBytes());
    return bytes;
}

class PcmDecodingWrites : public TestSandbox, public ::testing::WithParamInterface<PcmCase> {};

} // namespace

TEST_P(PcmDecodingWrites, SixteenBitFileInTheContainerOfItsExtension)
{
    const PcmCase &c = GetParam();
    const QString source = c.source();
    ASSERT_FALSE(source.isEmpty());
    const QString output = path(QString::fromLatin1(c.outputName));

    // The lock allows reports from another thread; the list is read without it once decodeToFile
    // has returned.
    std::mutex mutex;
    QList<double> reports;
    PcmDecoding::decodeToFile(source, firstAudioTrack(source), output,
                              [&](double fraction) {
                                  std::lock_guard lock(mutex);
                                  reports << fraction;
                              },
                              CancelToken::none());

    const QJsonObject probe = ExternalTools::ffprobe(output);
    ASSERT_FALSE(probe.isEmpty());
    const QJsonObject stream = probe["streams"].toArray().first().toObject();
    EXPECT_EQ(stream["codec_name"].toString(), QString::fromLatin1(c.codec));
    // ffprobe writes sample_rate and duration as JSON strings but channels as a number. toInt()
    // directly on a string value would give 0, hence the step through toString().
    EXPECT_EQ(stream["sample_rate"].toString().toInt(), c.sampleRate);
    EXPECT_EQ(stream["channels"].toInt(), c.channels);
    EXPECT_EQ(stream["bits_per_sample"].toInt(), 16);
    // The probe describes the output, so this is the written file's length; the next line holds it
    // to within 50 ms of the source's.
    const double sourceSeconds = probe["format"].toObject()["duration"].toString().toDouble();
    EXPECT_NEAR(sourceSeconds, MediaAsset::open(source, CancelToken::none()).durationSeconds().value(), 0.05);

    ASSERT_FALSE(reports.isEmpty());
    EXPECT_DOUBLE_EQ(reports.last(), 1.0);
    // Equal neighbours pass, a step back does not. With a first report of at least 0 and a last of
    // 1, sorted order keeps every report within 0 to 1.
    EXPECT_TRUE(std::is_sorted(reports.cbegin(), reports.cend()));
    EXPECT_GE(reports.first(), 0.0);
}

// Six channels come out as two while mono stays at one channel and 22050 Hz, so neither is forced
// to a fixed layout. The names become part of the test names and must be unique, with letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(
    Outputs, PcmDecodingWrites,
    ::testing::Values(PcmCase{"wavFromWav", MediaFixtures::sineWav, "out.wav", "pcm_s16le", 44100, 2},
                      PcmCase{"aiffFromWav", MediaFixtures::sineWav, "out.aiff", "pcm_s16be", 44100, 2},
                      PcmCase{"sixChannelsBecomeTwo", MediaFixtures::sixChannelWav, "out.wav", "pcm_s16le", 48000, 2},
                      PcmCase{"monoStaysMono", MediaFixtures::monoM4a, "out.aif", "pcm_s16be", 22050, 1},
                      PcmCase{"fromVideoSoundTrack", MediaFixtures::h264WithAudio, "out.wav", "pcm_s16le", 44100, 2}),
    [](const auto &info) { return std::string(info.param.name); });

class PcmDecodingTest : public TestSandbox {};

TEST_F(PcmDecodingTest, WavAndAiffHoldTheSameSamplesInTheirOwnByteOrder)
{
    const QString source = MediaFixtures::sineWav();
    const QString wav = path(QStringLiteral("a.wav"));
    const QString aiff = path(QStringLiteral("a.aiff"));
    PcmDecoding::decodeToFile(source, 0, wav, {}, CancelToken::none());
    PcmDecoding::decodeToFile(source, 0, aiff, {}, CancelToken::none());
    const QByteArray original = samplesOf(source);
    // Both files are compared in native order, so the reader has to undo the AIFF byte order for
    // this to hold.
    EXPECT_EQ(samplesOf(wav), original);
    EXPECT_EQ(samplesOf(aiff), original);

    // The raw bytes really are little-endian in the WAV and big-endian in the AIFF.
    QFile wavFile(wav), aiffFile(aiff);
    ASSERT_TRUE(wavFile.open(QIODevice::ReadOnly) && aiffFile.open(QIODevice::ReadOnly));
    const QByteArray wavBytes = wavFile.readAll(), aiffBytes = aiffFile.readAll();
    EXPECT_TRUE(wavBytes.startsWith("RIFF"));
    EXPECT_TRUE(aiffBytes.startsWith("FORM"));
    // 400 bytes from offset 2000 are 200 whole samples; an even offset keeps each byte pair
    // together. Swapping turns a pair 34 12 into 12 34. Searching with contains() avoids relying
    // on the header length of either container.
    QByteArray swapped = original.mid(2000, 400);
    for (int i = 0; i + 1 < swapped.size(); i += 2)
        std::swap(swapped[i], swapped[i + 1]);
    EXPECT_TRUE(wavBytes.contains(original.mid(2000, 400)));
    EXPECT_TRUE(aiffBytes.contains(swapped));
}

TEST_F(PcmDecodingTest, RefusesUnknownExtensionsAndExistingFiles)
{
    const QString source = MediaFixtures::sineWav();
    try {
        PcmDecoding::decodeToFile(source, 0, path(QStringLiteral("out.ogg")), {}, CancelToken::none());
        ADD_FAILURE() << "wrote an unknown container";
    } catch (const MediaError &error) {
        // A refused extension counts as a failure to write, unlike the unreadable sources below.
        EXPECT_EQ(error.mediaStage(), MediaError::Stage::write);
    }
    const QString existing = writeFile(QStringLiteral("taken.wav"), "keep me");
    EXPECT_THROW(PcmDecoding::decodeToFile(source, 0, existing, {}, CancelToken::none()), MediaError);
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Throwing is not enough: the file must also keep its content byte for byte.
    EXPECT_EQ(file.readAll(), QByteArray("keep me"));
}

TEST_F(PcmDecodingTest, UnreadableSourcesAreReadFailures)
{
    // Not media at all, an empty file, and a video without sound: each must fail before writing is
    // to blame.
    const QStringList sources{MediaFixtures::notMedia(root()), MediaFixtures::emptyFile(root()),
                              MediaFixtures::h264Silent()};
    for (const QString &source : sources) {
        SCOPED_TRACE(source.toStdString());
        const QString output = path(QStringLiteral("never.wav"));
        try {
            PcmDecoding::decodeToFile(source, 0, output, {}, CancelToken::none());
            ADD_FAILURE() << "decoded";
        } catch (const MediaError &error) {
            EXPECT_NE(error.mediaStage(), MediaError::Stage::write);
        }
        // Every pass uses the same output name, so a file left behind would make the next one fail
        // at the write stage instead.
        EXPECT_FALSE(QFile::exists(output));
    }
}

TEST_F(PcmDecodingTest, CancellingStopsBeforeTheNextBlock)
{
    CancelToken token;
    int reports = 0;
    EXPECT_THROW(PcmDecoding::decodeToFile(MediaFixtures::sineWav(), 0, path(QStringLiteral("c.wav")),
                                           [&](double) {
                                               ++reports;
                                               token.cancel();
                                           },
                                           token),
                 Cancelled);
    // The first report cancels, so a second one would mean that decoding went on past the
    // cancelled token.
    EXPECT_EQ(reports, 1);
}

TEST(PcmDecodingFormat, RateAndChannelRules)
{
    // A rate or channel count of 0 gets a default, 44100 and 2; a rate of 22050 is kept as it is.
    EXPECT_EQ(PcmDecoding::outputSampleRate(0), 44100);
    EXPECT_EQ(PcmDecoding::outputSampleRate(22050), 22050);
    EXPECT_EQ(PcmDecoding::outputChannels(0), 2);
    EXPECT_EQ(PcmDecoding::outputChannels(1), 1);
    EXPECT_EQ(PcmDecoding::outputChannels(6), 2);
}
