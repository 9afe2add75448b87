/*
 * Pins down the fixed tables behind the audio tools: MP3 presets with their encoder arguments and
 * estimates, the formats for converting and trimming, and the output names of both jobs. Nothing
 * is encoded; the tests call static functions and look at jobs that are built but never run.
 * String values of the presets are checked in both directions, so a changed spelling shows up
 * here.
 */
#include "Model/FileItem.h"
#include "Tools/Audio/Convert/AudioConvertOptions.h"
#include "Tools/Audio/Convert/ConvertAudioJob.h"
#include "Tools/Audio/Mp3/Mp3Preset.h"
#include "Tools/Audio/Trim/AudioTrimFormat.h"
#include "Tools/Audio/Trim/TrimAudioJob.h"

#include <gtest/gtest.h>

namespace {

// The path is made up and the size is 0, which is enough because the tests depend only on the file
// name.
FileItem itemNamed(const QString &name)
{
    return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/music/") + name), FileKind::audio, 0);
}

struct PresetCase {
    Mp3Preset preset;
    const char *value;
    QStringList arguments;
    int kbps;
};

class Mp3PresetTable : public ::testing::TestWithParam<PresetCase> {};

TEST_P(Mp3PresetTable, ArgumentsRatesAndStringValues)
{
    const PresetCase &c = GetParam();
    EXPECT_EQ(Mp3Presets::lameArguments(c.preset), c.arguments);
    EXPECT_EQ(Mp3Presets::estimatedKbps(c.preset), c.kbps);
    // Kilobits become bytes: 320 kbps gives 40,000 bytes per second, 190 gives 23,750.
    EXPECT_DOUBLE_EQ(Mp3Presets::estimatedBytesPerSecond(c.preset), c.kbps * 1000.0 / 8.0);
    EXPECT_EQ(Mp3Presets::toString(c.preset), QLatin1String(c.value));
    EXPECT_EQ(Mp3Presets::fromString(QLatin1String(c.value)), c.preset);
    EXPECT_FALSE(Mp3Presets::title(c.preset).isEmpty());
    EXPECT_FALSE(Mp3Presets::caption(c.preset).isEmpty());
}

// A variable preset passes -V with a level, a constant one passes -b with the rate and --cbr. The
// kbps of the two variable rows is an estimate, since no rate appears in their arguments.
INSTANTIATE_TEST_SUITE_P(
    AllPresets, Mp3PresetTable,
    ::testing::Values(PresetCase{Mp3Preset::vbrHigh, "vbrHigh", {"-V", "2", "-q", "2"}, 190},
                      PresetCase{Mp3Preset::vbrStandard, "vbrStandard", {"-V", "4", "-q", "2"}, 165},
                      PresetCase{Mp3Preset::cbr320, "cbr320", {"-b", "320", "--cbr", "-q", "2"}, 320},
                      PresetCase{Mp3Preset::cbr192, "cbr192", {"-b", "192", "--cbr", "-q", "2"}, 192},
                      PresetCase{Mp3Preset::cbr128, "cbr128", {"-b", "128", "--cbr", "-q", "2"}, 128}));

TEST(Mp3Preset, OrderTextsAndUnknownValues)
{
    EXPECT_EQ(Mp3Presets::all(), (QList<Mp3Preset>{Mp3Preset::vbrHigh, Mp3Preset::vbrStandard, Mp3Preset::cbr320,
                                                     Mp3Preset::cbr192, Mp3Preset::cbr128}));
    EXPECT_EQ(Mp3Presets::title(Mp3Preset::vbrHigh), QStringLiteral("High quality"));
    EXPECT_EQ(Mp3Presets::caption(Mp3Preset::cbr320), QStringLiteral("Constant 320 kbps \u2014 the highest MP3 bitrate."));
    // Matching is case-sensitive, and an unknown or null string gives no preset instead of a
    // default.
    EXPECT_FALSE(Mp3Presets::fromString(QStringLiteral("VBRHIGH")));
    EXPECT_FALSE(Mp3Presets::fromString(QString()));
}

TEST(AudioConvertFormat, ValuesEstimatesAndPresetUse)
{
    EXPECT_EQ(AudioConvertFormats::all(), (QList<AudioConvertFormat>{AudioConvertFormat::m4a, AudioConvertFormat::mp3,
                                                                     AudioConvertFormat::wav, AudioConvertFormat::aiff}));
    for (const AudioConvertFormat format : AudioConvertFormats::all()) {
        // The file extension doubles as the string value, so this round trip needs both to agree;
        // aif is refused below because aiff is the accepted spelling.
        EXPECT_EQ(AudioConvertFormats::fromString(AudioConvertFormats::fileExtension(format)), format);
        EXPECT_EQ(AudioConvertFormats::usesMp3Preset(format), format == AudioConvertFormat::mp3);
    }
    EXPECT_FALSE(AudioConvertFormats::fromString(QStringLiteral("aif")));
    // The MP3 estimate is one figure whatever the preset.
    EXPECT_DOUBLE_EQ(AudioConvertFormats::estimatedBytesPerSecond(AudioConvertFormat::mp3), 24'000);
    EXPECT_DOUBLE_EQ(AudioConvertFormats::estimatedBytesPerSecond(AudioConvertFormat::m4a), 20'000);
    EXPECT_DOUBLE_EQ(AudioConvertFormats::estimatedBytesPerSecond(AudioConvertFormat::wav), 176'400);
    EXPECT_DOUBLE_EQ(AudioConvertFormats::estimatedBytesPerSecond(AudioConvertFormat::aiff), 176'400);
    EXPECT_EQ(AudioConvertFormats::caption(AudioConvertFormat::aiff),
              QStringLiteral("Uncompressed PCM in the AIFF container \u2014 lossless, for editing on a computer."));

    const AudioConvertOptions defaults;
    EXPECT_EQ(defaults.format, AudioConvertFormat::m4a);
    EXPECT_EQ(defaults.mp3Preset, Mp3Preset::vbrHigh);
    // The preset counts in the comparison even for M4A, which makes no use of it.
    EXPECT_NE(defaults, (AudioConvertOptions{AudioConvertFormat::m4a, Mp3Preset::cbr128}));
}

TEST(AudioTrimFormat, Values)
{
    EXPECT_EQ(AudioTrimFormats::all(), (QList<AudioTrimFormat>{AudioTrimFormat::m4a, AudioTrimFormat::mp3}));
    EXPECT_EQ(AudioTrimFormats::fromString(QStringLiteral("mp3")), AudioTrimFormat::mp3);
    // WAV is a format for converting but not for trimming, so the two string parsers are not
    // interchangeable.
    EXPECT_FALSE(AudioTrimFormats::fromString(QStringLiteral("wav")));
    EXPECT_TRUE(AudioTrimFormats::usesMp3Preset(AudioTrimFormat::mp3));
    EXPECT_FALSE(AudioTrimFormats::usesMp3Preset(AudioTrimFormat::m4a));
}

struct NameCase {
    const char *source;
    const char *converted; ///< as WAV
    const char *convertedM4a;
    const char *trimmedMp3;
};

class AudioOutputNameTable : public ::testing::TestWithParam<NameCase> {};

TEST_P(AudioOutputNameTable, DropsOnlyTheLastExtension)
{
    const NameCase &c = GetParam();
    const FileItem item = itemNamed(QString::fromUtf8(c.source));
    EXPECT_EQ(ConvertAudioJob::outputName(item, AudioConvertFormat::wav), QString::fromUtf8(c.converted));
    EXPECT_EQ(ConvertAudioJob::outputName(item, AudioConvertFormat::m4a), QString::fromUtf8(c.convertedM4a));
    EXPECT_EQ(TrimAudioJob::outputName(item, AudioTrimFormat::mp3), QString::fromUtf8(c.trimmedMp3));
}

// Only the text after the last dot goes, so Interview.final.wav keeps Interview.final, and clip,
// which has no extension, is used whole. Converting to the source's own format gives the source's
// own name (talk.m4a, Podcast.wav), whereas trimming adds a word, so its name differs from the
// source in these rows.
INSTANTIATE_TEST_SUITE_P(
    Names, AudioOutputNameTable,
    ::testing::Values(NameCase{"a.b.mp3", "a.b.wav", "a.b.m4a", "a.b trimmed.mp3"},
                      NameCase{"talk.m4a", "talk.wav", "talk.m4a", "talk trimmed.mp3"},
                      NameCase{"Interview.final.wav", "Interview.final.wav", "Interview.final.m4a",
                               "Interview.final trimmed.mp3"},
                      NameCase{"clip", "clip.wav", "clip.m4a", "clip trimmed.mp3"},
                      NameCase{"Podcast.wav", "Podcast.wav", "Podcast.m4a", "Podcast trimmed.mp3"}));

TEST(AudioJobs, AreLightAndKeepTheirOptions)
{
    const ConvertAudioJob convert(itemNamed(QStringLiteral("a.wav")), {AudioConvertFormat::mp3, Mp3Preset::cbr192},
                                  HelperPrograms());
    EXPECT_EQ(convert.jobClass(), JobClass::light);
    // The preset is read back to show that the job keeps what it was given and not the default
    // vbrHigh.
    EXPECT_EQ(convert.options().mp3Preset, Mp3Preset::cbr192);
    const TrimAudioJob trim(itemNamed(QStringLiteral("a.wav")), TrimOptions{}, AudioTrimFormat::m4a, Mp3Preset::vbrHigh,
                            HelperPrograms());
    EXPECT_EQ(trim.jobClass(), JobClass::light);
}

} // namespace
