/*
 * Compares what the media probe reports about real files with ffprobe's duration and with the
 * expected upright size and codec name. A table of fixtures covers the successful probes; further
 * tests cover files that cannot be read, a token fired beforehand, and the naming of codecs from
 * hand-built tracks. Failures are also judged by the warnings they log, which are collected while
 * the probes run.
 */
#include "Util/MediaProbe.h"

#include "Platform/Media/MediaTrack.h"

#include "Support/ExternalTools.h"
#include "Support/LoggedWarnings.h"
#include "Support/MediaFixtures.h"
#include "Support/TestSandbox.h"

#include <QJsonObject>

#include <cmath>
#include <functional>

namespace {

struct ProbeCase {
    const char *name;
    // A function and not a path, so that the fixture is made when its test runs and not while the
    // table is being registered.
    std::function<QString()> make;
    std::optional<QSizeF> pixelSize;
    std::optional<QString> codec;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ProbeCase.
void PrintTo(const ProbeCase &c, std::ostream *os)
{
    *os << c.name;
}

class MediaProbeFacts : public TestSandbox, public ::testing::WithParamInterface<ProbeCase> {};

} // namespace

TEST_P(MediaProbeFacts, MatchFfprobe)
{
    const ProbeCase &c = GetParam();
    const QString path = c.make();
    ASSERT_FALSE(path.isEmpty());
    const std::optional<MediaProbe::Info> info = MediaProbe::probe(QUrl::fromLocalFile(path));
    ASSERT_TRUE(info.has_value());
    const double probed = ExternalTools::ffprobe(path)["format"].toObject()["duration"].toString().toDouble();
    EXPECT_NEAR(info->duration, probed, 1e-6);
    EXPECT_EQ(info->pixelSize, c.pixelSize);
    EXPECT_EQ(info->codec, c.codec);
}

// The rotated file swaps 160×120 to 120×160. Sound-only files are probed successfully but have
// neither size nor codec.
INSTANTIATE_TEST_SUITE_P(
    Files, MediaProbeFacts,
    ::testing::Values(
        ProbeCase{"h264", MediaFixtures::h264WithAudio, QSizeF(160, 120), QStringLiteral("H.264")},
        ProbeCase{"rotated", MediaFixtures::rotated90, QSizeF(120, 160), QStringLiteral("H.264")},
        ProbeCase{"hvc1", MediaFixtures::hevc, QSizeF(160, 120), QStringLiteral("HEVC")},
        ProbeCase{"hev1IsUnnamed", MediaFixtures::hevcHev1, QSizeF(160, 120), QStringLiteral("Video")},
        ProbeCase{"matroskaByCodec", MediaFixtures::matroska, QSizeF(160, 120), QStringLiteral("H.264")},
        ProbeCase{"mp3", MediaFixtures::mp3, std::nullopt, std::nullopt},
        ProbeCase{"m4a", MediaFixtures::monoM4a, std::nullopt, std::nullopt},
        ProbeCase{"wav", MediaFixtures::sineWav, std::nullopt, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

class MediaProbeFailures : public TestSandbox {};

TEST_F(MediaProbeFailures, UnreadableFilesGiveNothing)
{
    const QStringList paths{
        MediaFixtures::notMedia(root()),
        MediaFixtures::emptyFile(root()),
        MediaFixtures::truncatedCopy(MediaFixtures::h264WithAudio(), root(), QStringLiteral("cut.mp4"), 0.3),
        path(QStringLiteral("missing.mov")),
    };
    LoggedWarnings warnings;
    for (const QString &file : paths)
        EXPECT_FALSE(MediaProbe::probe(QUrl::fromLocalFile(file)).has_value()) << file.toStdString();
    // Gives nothing and adds no warning either: the count below allows for the local files alone.
    EXPECT_FALSE(MediaProbe::probe(QUrl(QStringLiteral("https://example.com/a.mp4"))).has_value());
    // Each local file's reason is logged with its path.
    const QStringList logged = warnings.all();
    ASSERT_EQ(logged.size(), paths.size()) << logged.join(QLatin1Char('\n')).toStdString();
    // Warnings come in the order of the probes, so entry i belongs to path i.
    for (qsizetype i = 0; i < paths.size(); ++i) {
        EXPECT_TRUE(logged.at(i).startsWith(QStringLiteral("pellovane.media "))) << logged.at(i).toStdString();
        EXPECT_TRUE(logged.at(i).contains(paths.at(i))) << logged.at(i).toStdString();
    }
}

TEST_F(MediaProbeFailures, AFiredTokenGivesNothingAndLogsNothing)
{
    CancelToken cancel;
    cancel.cancel();
    LoggedWarnings warnings;
    EXPECT_FALSE(MediaProbe::probe(QUrl::fromLocalFile(MediaFixtures::h264WithAudio()), cancel).has_value());
    EXPECT_TRUE(warnings.all().isEmpty());
    // The same file is readable without the token, so the empty result above was due to the
    // cancellation.
    EXPECT_TRUE(MediaProbe::probe(QUrl::fromLocalFile(MediaFixtures::h264WithAudio())).has_value());
}

TEST(MediaProbeCodecNames, FollowTheTagTableThenTheCodec)
{
    const auto named = [](const char *tag, const char *codec) {
        MediaTrack track;
        track.kind = TrackKind::video;
        track.codecTagText = QString::fromLatin1(tag);
        // Here the number only tells whether there is a tag at all; the text says which.
        track.codecTag = track.codecTagText.isEmpty() ? 0 : 1;
        track.codecName = QString::fromLatin1(codec);
        return MediaProbe::codecName(track);
    };
    EXPECT_EQ(named("avc1", "h264"), "H.264");
    EXPECT_EQ(named("hvc1", "hevc"), "HEVC");
    EXPECT_EQ(named("muxa", "hevc"), "HEVC");
    // A tag can decide against the codec: "hev1" gives the general name although the codec is
    // hevc. With no tag, as in the last two checks, the codec alone decides.
    EXPECT_EQ(named("hev1", "hevc"), "Video");
    EXPECT_EQ(named("ap4h", "prores"), "ProRes");
    EXPECT_EQ(named("apcn", "prores"), "ProRes");
    EXPECT_EQ(named("apch", "prores"), "Video");
    EXPECT_EQ(named("mp4v", "mpeg4"), "MPEG-4");
    EXPECT_EQ(named("H264", "h264"), "Video");
    EXPECT_EQ(named("", "hevc"), "HEVC");
    EXPECT_EQ(named("", "vp9"), "Video");
}
