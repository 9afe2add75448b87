/*
 * Checks the choices, byte targets and bitrate arithmetic behind the video compressor without
 * encoding anything. The first test pins the ids, titles and order of presets, aims and codecs,
 * and the next ones follow CompressOptions into a byte target. CompressMath is then tested on bare
 * numbers, and CompressVideoJob on a FileItem with an invented size and duration, so the same
 * formulas are seen once alone and once through the job. The tests share no state, and the paths
 * in them serve only as names.
 */
#include "Tools/Video/Compress/CompressMath.h"
#include "Tools/Video/Compress/CompressOptions.h"
#include "Tools/Video/Compress/CompressVideoJob.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(CompressChoices, NamesTitlesAndTargetsInPickerOrder)
{
    const QList<CompressPreset> presets{CompressPreset::whatsApp, CompressPreset::discord, CompressPreset::email,
                                        CompressPreset::custom};
    EXPECT_EQ(CompressPresets::allCases(), presets);
    const QStringList ids{"whatsApp", "discord", "email", "custom"};
    const QStringList titles{"WhatsApp", "Discord", "Email", "Custom"};
    // custom has no fixed target, so its entry is empty rather than 0. A megabyte counts as
    // 1,000,000 bytes here, not 1,048,576.
    const QList<std::optional<qint64>> targets{16'000'000, 10'000'000, 25'000'000, std::nullopt};
    for (qsizetype i = 0; i < presets.size(); ++i) {
        EXPECT_EQ(CompressPresets::toString(presets[i]), ids[i]);
        EXPECT_EQ(CompressPresets::fromString(ids[i]), presets[i]);
        EXPECT_EQ(CompressPresets::title(presets[i]), titles[i]);
        EXPECT_EQ(CompressPresets::fixedTargetBytes(presets[i]), targets[i]);
    }
    // Ids are matched by exact case: the title WhatsApp differs from the id whatsApp in one letter
    // and must not parse.
    EXPECT_EQ(CompressPresets::fromString(QStringLiteral("WhatsApp")), std::nullopt);

    EXPECT_EQ(CustomAims::allCases(), (QList<CustomAim>{CustomAim::size, CustomAim::quality}));
    EXPECT_EQ(CustomAims::title(CustomAim::size), QStringLiteral("Size"));
    EXPECT_EQ(CustomAims::title(CustomAim::quality), QStringLiteral("Quality"));
    EXPECT_EQ(CustomAims::fromString(QStringLiteral("quality")), CustomAim::quality);
    EXPECT_EQ(CustomAims::fromString(QStringLiteral("Size")), std::nullopt);

    using Compress::VideoCodec;
    EXPECT_EQ(Compress::allCodecs(), (QList<VideoCodec>{VideoCodec::h264, VideoCodec::hevc}));
    EXPECT_EQ(Compress::title(VideoCodec::h264), QStringLiteral("H.264"));
    EXPECT_EQ(Compress::title(VideoCodec::hevc), QStringLiteral("HEVC"));
    EXPECT_EQ(Compress::caption(VideoCodec::h264), QStringLiteral("Most compatible \u2014 plays everywhere."));
    EXPECT_EQ(Compress::caption(VideoCodec::hevc), QStringLiteral("Smaller files \u2014 needs a recent device."));
    EXPECT_EQ(Compress::videoCodecFromString(QStringLiteral("hevc")), VideoCodec::hevc);
    EXPECT_EQ(Compress::videoCodecFromString(QStringLiteral("H.264")), std::nullopt);
}

// name becomes part of the gtest name, so it has to be unique in its list and made of letters,
// digits or underscores. An empty target means that the options aim at no byte size.
struct TargetCase {
    const char *name;
    CompressOptions options;
    std::optional<qint64> target;
};

// Starts from the defaults, so a field that is not set here, such as the codec, keeps its default
// value.
CompressOptions options(CompressPreset preset, CustomAim aim, double megabytes, double quality = 0.6)
{
    CompressOptions value;
    value.preset = preset;
    value.customAim = aim;
    value.customTargetMB = megabytes;
    value.quality = quality;
    return value;
}

class CompressTargets : public ::testing::TestWithParam<TargetCase> {};

TEST_P(CompressTargets, TargetBytes)
{
    EXPECT_EQ(GetParam().options.targetBytes(), GetParam().target);
}

// Megabytes become bytes by truncation: 1.0000009 MB is 1,000,000.9 bytes and gives 1,000,000.
// Doubles that no qint64 can hold need an answer too, because a plain cast of them is undefined:
// NaN gives 0 and 1e300 gives the largest qint64. Fixed presets ignore the custom aim and size,
// and the quality aim has no target even with 25 MB set.
INSTANTIATE_TEST_SUITE_P(
    Options, CompressTargets,
    ::testing::Values(TargetCase{"defaults", CompressOptions{}, 16'000'000},
                      TargetCase{"customSize", options(CompressPreset::custom, CustomAim::size, 25.0), 25'000'000},
                      TargetCase{"halfMegabyte", options(CompressPreset::custom, CustomAim::size, 0.5), 500'000},
                      TargetCase{"truncated", options(CompressPreset::custom, CustomAim::size, 1.0000009), 1'000'000},
                      TargetCase{"quality", options(CompressPreset::custom, CustomAim::quality, 25.0), std::nullopt},
                      TargetCase{"discordIgnoresCustom", options(CompressPreset::discord, CustomAim::quality, 3),
                                 10'000'000},
                      TargetCase{"emailIgnoresCustom", options(CompressPreset::email, CustomAim::size, 1), 25'000'000},
                      TargetCase{"notANumber", options(CompressPreset::custom, CustomAim::size, std::nan("")), 0},
                      TargetCase{"huge", options(CompressPreset::custom, CustomAim::size, 1e300),
                                 std::numeric_limits<qint64>::max()}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CompressOptionsEquality, EveryFieldCounts)
{
    // One differing field is enough to make two options unequal, even one that plays no part in a
    // byte target.
    CompressOptions other;
    other.quality = 0.7;
    EXPECT_NE(CompressOptions{}, other);
    EXPECT_EQ(CompressOptions{}, CompressOptions{});
}

// 10,000,000 bytes over 60 s is 1,333,333 bit/s; 95 % of that is 1,266,666, and taking off 128,000
// for sound leaves 1,138,666. The estimate goes the other way: (1,138,666 + 128,000) × 60 / 8 =
// 9,499,995 bytes, about 5 % under the target.
TEST(CompressMathFormulas, PlansAndEstimates)
{
    // A 60-second video for Discord with 128 kbit/s audio.
    EXPECT_EQ(CompressMath::videoBitrate(10'000'000, 60, 128'000), 1'138'666);
    EXPECT_EQ(CompressMath::estimatedBytes(1'138'666, 60, 128'000), 9'499'995);
    // No usable duration, or audio alone over the target: the floor.
    EXPECT_EQ(CompressMath::videoBitrate(10'000'000, 0, 128'000), 150'000);
    EXPECT_EQ(CompressMath::videoBitrate(10'000'000, std::nan(""), 128'000), 150'000);
    // An hour leaves 22,222 bit/s in all, less than the sound alone takes, so the subtraction goes
    // negative and the floor applies.
    EXPECT_EQ(CompressMath::videoBitrate(10'000'000, 3600, 128'000), 150'000);
    EXPECT_EQ(CompressMath::estimatedBytes(1'000'000, 0, 128'000), 0);
    EXPECT_EQ(CompressMath::estimatedBytes(1'000'000, -1, 128'000), 0);
}

struct PlanCase {
    const char *name;
    qint64 byteSize;
    std::optional<double> duration;
    CompressOptions options;
    qint64 planned;
    qint64 estimate;
};

class CompressPlans : public ::testing::TestWithParam<PlanCase> {};

TEST_P(CompressPlans, BitrateAndEstimate)
{
    const PlanCase &param = GetParam();
    // The plan is worked out from the item's size and duration, so no file has to exist at this
    // path.
    FileItem item(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/videos/Holiday.MOV")), FileKind::video,
                  param.byteSize);
    item.durationSeconds = param.duration;
    const CompressVideoJob job(item, param.options);
    EXPECT_EQ(job.plannedVideoBitrate(), param.planned);
    EXPECT_EQ(job.estimatedOutputBytes(), param.estimate);
    EXPECT_EQ(job.jobClass(), JobClass::heavy);
}

// The estimate is (video + 128,000) × seconds / 8, capped at the source size: tinyBitrateFloor
// works out 347,500 bytes from the 150,000 floor over 10 s and reports 100,000. Quality scales the
// source's video bitrate, 6,538,666 × 0.6 = 3,923,199 after truncation. Without a duration that
// bitrate counts as 2,000,000, so quality 0.5 plans 1,000,000, while a size target drops to the
// floor.
INSTANTIATE_TEST_SUITE_P(
    Job, CompressPlans,
    ::testing::Values(
        // 120 s of 100 MB: source video bitrate 6,538,666; the WhatsApp plan is 885,333.
        PlanCase{"whatsApp", 100'000'000, 120.0, CompressOptions{}, 885'333, 15'199'995},
        PlanCase{"customQuality", 100'000'000, 120.0, options(CompressPreset::custom, CustomAim::quality, 25, 0.6),
                 3'923'199, 60'767'985},
        // Already smaller than the target: encoded at its own video bitrate, estimate capped at its size.
        PlanCase{"alreadySmall", 1'000'000, 10.0, CompressOptions{}, 672'000, 1'000'000},
        PlanCase{"noDurationTarget", 5'000'000, std::nullopt, CompressOptions{}, 150'000, 0},
        PlanCase{"noDurationQuality", 5'000'000, std::nullopt,
                 options(CompressPreset::custom, CustomAim::quality, 25, 0.5), 1'000'000, 0},
        PlanCase{"zeroDuration", 5'000'000, 0.0, CompressOptions{}, 150'000, 0},
        PlanCase{"tinyBitrateFloor", 100'000, 10.0, options(CompressPreset::custom, CustomAim::quality, 25, 0.1),
                 150'000, 100'000}),
    [](const auto &info) { return std::string(info.param.name); });

// Just the last suffix is replaced, and a name without one gains it. clip.mp4 comes out under its
// own name, so an output written beside its source would collide with it.
TEST(CompressNames, StemAndMp4)
{
    const auto name = [](const char *path) {
        return CompressVideoJob::outputName(
            FileItem(QUuid::createUuid(), QUrl::fromLocalFile(QString::fromUtf8(path)), FileKind::video, 0));
    };
    EXPECT_EQ(name("/v/Holiday.MOV"), QStringLiteral("Holiday.mp4"));
    EXPECT_EQ(name("/v/clip"), QStringLiteral("clip.mp4"));
    EXPECT_EQ(name("/v/a.b.mov"), QStringLiteral("a.b.mp4"));
    EXPECT_EQ(name("/v/clip.mp4"), QStringLiteral("clip.mp4"));
}

} // namespace
