/*
 * Checks that a file opened again with little more than its header describes its tracks just as a
 * full probe did. A sandbox copy is opened in full, then again with headerWhenComplete, and both
 * results are flattened to text and compared. The last case swaps the file under an unchanged
 * path, where the result remembered for the old file must not be handed out. The order of the
 * opens matters, since the later ones depend on what an earlier one left in the cache.
 */
#include "Platform/Media/Internal/MediaInternals.h"
#include "Platform/Media/Internal/ProbeCache.h"

#include "Platform/Core/CancelToken.h"
#include "Support/MediaFixtures.h"
#include "Support/TestSandbox.h"

#include <QByteArray>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

/// What a copy writes into the new file of each track, as text, so that two opens can be compared.
QStringList copiedParameters(const Ffmpeg::Input &input)
{
    QStringList tracks;
    const AVFormatContext *context = input.context.get();
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVCodecParameters *p = context->streams[i]->codecpar;
        // arg() fills the lowest-numbered marker still left, so the calls must stay in the order
        // of the markers. Extradata goes in as hex, which keeps binary bytes readable when a
        // comparison fails.
        tracks << QStringLiteral("%1 %2 %3x%4 fmt %5 profile %6 level %7 sar %8:%9 delay %10 rate %11 ch %12 "
                                 "frame %13 extradata %14")
                      .arg(p->codec_type)
                      .arg(p->codec_id)
                      .arg(p->width)
                      .arg(p->height)
                      .arg(p->format)
                      .arg(p->profile)
                      .arg(p->level)
                      .arg(p->sample_aspect_ratio.num)
                      .arg(p->sample_aspect_ratio.den)
                      .arg(p->video_delay)
                      .arg(p->sample_rate)
                      .arg(p->ch_layout.nb_channels)
                      .arg(p->frame_size)
                      .arg(QString::fromLatin1(
                          QByteArray(reinterpret_cast<const char *>(p->extradata), p->extradata_size).toHex()));
    }
    return tracks;
}

/// `path` opened without reading any stream information.
Ffmpeg::InputPtr headerOnly(const QString &path)
{
    AVFormatContext *raw = nullptr;
    // FFmpeg leaves no context to free when the open fails, so an empty pointer is enough; on
    // success the InputPtr takes ownership.
    if (avformat_open_input(&raw, path.toUtf8().constData(), nullptr, nullptr) < 0)
        return {};
    return Ffmpeg::InputPtr(raw);
}

// The parameter is a function rather than a path, so a fixture is made when its test runs and not
// while the suite is being registered.
class ProbeCacheTest : public TestSandbox, public ::testing::WithParamInterface<std::function<QString()>> {};

TEST_P(ProbeCacheTest, AHeaderOnlyOpenAfterAProbeCopiesWhatTheProbeFound)
{
    // The last four characters keep the extension: a fixture ending in ".mp4" is copied to
    // "source.mp4".
    const QString copy = path(QStringLiteral("source") + GetParam()().right(4));
    ASSERT_TRUE(QFile::copy(GetParam()(), copy));
    const Ffmpeg::Input probed = Ffmpeg::openInput(copy, CancelToken::none());
    const Ffmpeg::Input again = Ffmpeg::openInput(copy, CancelToken::none(), Ffmpeg::Probe::headerWhenComplete);
    EXPECT_EQ(copiedParameters(again), copiedParameters(probed));
}

INSTANTIATE_TEST_SUITE_P(Containers, ProbeCacheTest,
                         ::testing::Values(&MediaFixtures::h264WithAudio, &MediaFixtures::matroska,
                                           &MediaFixtures::hevc, &MediaFixtures::rotated90, &MediaFixtures::monoM4a,
                                           &MediaFixtures::sineWav));

TEST_F(ProbeCacheTest, AFileReplacedAtTheSamePathIsProbedAgain)
{
    const QString file = path(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(QFile::copy(MediaFixtures::h264WithAudio(), file));
    const Ffmpeg::Input first = Ffmpeg::openInput(file, CancelToken::none());
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::copy(MediaFixtures::solidClip(QStringLiteral("red"), QStringLiteral("160x120"), 22050), file));

    // The path is the same but the file is not, so nothing may be restored yet. The temporary
    // context lives until the end of this statement.
    EXPECT_FALSE(Ffmpeg::ProbeCache::restore(file, headerOnly(file).get()));
    const Ffmpeg::Input reopened = Ffmpeg::openInput(file, CancelToken::none(), Ffmpeg::Probe::headerWhenComplete);
    const Ffmpeg::Input probed = Ffmpeg::openInput(path(QStringLiteral("clip.mp4")), CancelToken::none());
    EXPECT_EQ(copiedParameters(reopened), copiedParameters(probed));
    // Guards against a stale answer: the 160x120 replacement must not be described with the first
    // clip's parameters.
    EXPECT_NE(copiedParameters(reopened), copiedParameters(first));
    EXPECT_TRUE(Ffmpeg::ProbeCache::restore(file, headerOnly(file).get())) << "the new probe was not remembered";
}

} // namespace
