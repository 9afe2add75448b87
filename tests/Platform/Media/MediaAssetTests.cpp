/*
 * Opens media fixtures through MediaAsset and holds the result against what ffprobe reports for
 * the same file, so most expected values come from the probe rather than from constants. Each
 * parameterised case adds the facts the probe is not asked for: a quarter turn, the codec tag and
 * whether the colours are HDR. A second, unparameterised group covers files that cannot be opened,
 * a token cancelled beforehand, and lookups of tracks that do not exist.
 */
#include "Platform/Core/CancelToken.h"
#include "Platform/Media/MediaAsset.h"
#include "Platform/Media/MediaError.h"

#include "Support/ExternalTools.h"
#include "Support/MediaFixtures.h"
#include "Support/TestSandbox.h"

#include <QJsonArray>
#include <QJsonObject>

#include <functional>

namespace {

struct AssetCase {
    const char *name;
    // Held as a function and called in the test body, so registering the suite makes no fixture
    // files.
    std::function<QString()> make;
    bool sideways;       // the display matrix turns the picture a quarter
    const char *tagText; // codec tag of the first video track ("" when the container stores none)
    bool hdr;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// AssetCase; without it a failing case is printed as raw bytes.
void PrintTo(const AssetCase &c, std::ostream *os)
{
    *os << c.name;
}

using ExternalTools::firstStream;

class MediaAssetMatchesProbe : public TestSandbox, public ::testing::WithParamInterface<AssetCase> {};

} // namespace

TEST_P(MediaAssetMatchesProbe, DescribesTracksAsFfprobeDoes)
{
    const AssetCase &c = GetParam();
    const QString path = c.make();
    ASSERT_FALSE(path.isEmpty());
    const QJsonObject probe = ExternalTools::ffprobe(path);
    ASSERT_FALSE(probe.isEmpty());

    const MediaAsset asset = MediaAsset::open(path, CancelToken::none());
    ASSERT_TRUE(asset.durationSeconds().has_value());
    EXPECT_NEAR(*asset.durationSeconds(), probe["format"].toObject()["duration"].toString().toDouble(), 1e-6);

    const QJsonObject probedVideo = firstStream(probe, QStringLiteral("video"));
    const std::optional<MediaTrack> video = asset.firstTrack(TrackKind::video);
    // Both sides must agree on whether there is a video track at all, so an audio-only file passes
    // here and skips the block below.
    ASSERT_EQ(video.has_value(), !probedVideo.isEmpty());
    if (video) {
        EXPECT_EQ(video->codecName, probedVideo["codec_name"].toString());
        EXPECT_EQ(video->codecTagText, QString::fromLatin1(c.tagText));
        const QSize stored(probedVideo["width"].toInt(), probedVideo["height"].toInt());
        EXPECT_EQ(video->codedSize, stored);
        // codedSize ignores the display matrix and displaySize follows it: 160x120 stored and
        // turned a quarter is displayed as 120x160.
        EXPECT_EQ(video->displaySize, c.sideways ? stored.transposed() : stored);
        // Either direction of turning counts as sideways; an upright clip must report neither
        // angle.
        EXPECT_EQ(video->rotationDegrees == 90 || video->rotationDegrees == 270, c.sideways);
        // The rate comes as a fraction in text, so "25/1" is split and divided to give 25.0.
        const QStringList rate = probedVideo["avg_frame_rate"].toString().split(QLatin1Char('/'));
        EXPECT_DOUBLE_EQ(video->frameRate.toDouble(), rate[0].toDouble() / rate[1].toDouble());
        EXPECT_EQ(video->color.isHDR(), c.hdr);
        // ffprobe leaves the key out when the stream names no transfer; the asset must then hold
        // no value instead of a placeholder text.
        if (probedVideo.contains(QStringLiteral("color_transfer"))) {
            EXPECT_EQ(video->color.transfer, probedVideo["color_transfer"].toString());
        } else {
            EXPECT_FALSE(video->color.transfer.has_value());
        }
        if (probedVideo.contains(QStringLiteral("color_primaries"))) {
            EXPECT_EQ(video->color.primaries, probedVideo["color_primaries"].toString());
        }
        const QStringList base = probedVideo["time_base"].toString().split(QLatin1Char('/'));
        EXPECT_EQ(video->timeBase, (Rational{base[0].toInt(), base[1].toInt()}));
    }

    const QJsonObject probedAudio = firstStream(probe, QStringLiteral("audio"));
    const std::optional<MediaTrack> audio = asset.firstTrack(TrackKind::audio);
    ASSERT_EQ(audio.has_value(), !probedAudio.isEmpty());
    if (audio) {
        EXPECT_EQ(audio->codecName, probedAudio["codec_name"].toString());
        // In ffprobe's JSON the sample rate is a string but the channel count is a number, hence
        // the different conversions.
        EXPECT_EQ(audio->sampleRate, probedAudio["sample_rate"].toString().toInt());
        EXPECT_EQ(audio->channels, probedAudio["channels"].toInt());
    }
}

// The case name becomes the test's suffix, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, MediaAssetMatchesProbe,
    ::testing::Values(AssetCase{"h264WithAudio", MediaFixtures::h264WithAudio, false, "avc1", false},
                      AssetCase{"rotated90", MediaFixtures::rotated90, true, "avc1", false},
                      AssetCase{"hevc", MediaFixtures::hevc, false, "hvc1", false},
                      AssetCase{"hevcHev1", MediaFixtures::hevcHev1, false, "hev1", false},
                      AssetCase{"hlg", MediaFixtures::hlg, false, "hvc1", true},
                      AssetCase{"pq", MediaFixtures::pq, false, "hvc1", true},
                      AssetCase{"rec709", MediaFixtures::rec709, false, "avc1", false},
                      AssetCase{"matroska", MediaFixtures::matroska, false, "", false},
                      AssetCase{"sixChannelWav", MediaFixtures::sixChannelWav, false, "", false},
                      AssetCase{"monoM4a", MediaFixtures::monoM4a, false, "", false},
                      AssetCase{"mp3", MediaFixtures::mp3, false, "", false}),
    [](const auto &info) { return std::string(info.param.name); });

class MediaAssetFailures : public TestSandbox {};

TEST_F(MediaAssetFailures, UnreadableFilesThrowMediaErrorAtOpen)
{
    const QString source = MediaFixtures::h264WithAudio();
    ASSERT_FALSE(source.isEmpty());
    const QStringList paths{
        MediaFixtures::notMedia(root()),
        MediaFixtures::emptyFile(root()),
        MediaFixtures::truncatedCopy(source, root(), QStringLiteral("head.mp4"), 0.01),
        path(QStringLiteral("missing.mp4")),
    };
    for (const QString &file : paths) {
        SCOPED_TRACE(file.toStdString());
        // A try block instead of EXPECT_THROW, because the error's stage, path and detail are
        // checked too. ADD_FAILURE does not return, so the remaining files are still tried.
        try {
            MediaAsset::open(file, CancelToken::none());
            ADD_FAILURE() << "opened";
        } catch (const MediaError &error) {
            EXPECT_EQ(error.mediaStage(), MediaError::Stage::open);
            EXPECT_EQ(error.path(), file);
            EXPECT_FALSE(error.detail().isEmpty());
        }
    }
}

TEST_F(MediaAssetFailures, AFiredTokenCancelsOpening)
{
    CancelToken token;
    token.cancel();
    EXPECT_THROW(MediaAsset::open(MediaFixtures::h264Silent(), token), Cancelled);
}

TEST_F(MediaAssetFailures, AudioFileWithoutVideoHasNoVideoTrack)
{
    const MediaAsset asset = MediaAsset::open(MediaFixtures::sineWav(), CancelToken::none());
    EXPECT_FALSE(asset.firstTrack(TrackKind::video).has_value());
    EXPECT_TRUE(asset.tracks(TrackKind::video).isEmpty());
    // An assertion, since the next check dereferences track 0.
    ASSERT_EQ(asset.tracks(TrackKind::audio).size(), 1);
    EXPECT_EQ(asset.track(0)->kind, TrackKind::audio);
    EXPECT_FALSE(asset.track(5).has_value());
}
