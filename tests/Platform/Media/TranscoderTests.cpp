/*
 * Checks the path from a source file to a transcoded one, first in parts and then as a whole. The
 * size rule is tested with plain numbers, and ScaledVideoSource is run alone to see how it turns,
 * tags and formats its pictures. Transcoder is then run on fixture clips, and the result is
 * inspected with outside helpers for streams, durations, key frames and progress. The remaining
 * cases cover refusal and cancelling, where no existing file may be harmed and no partial output
 * may remain.
 */
#include "Platform/Core/CancelToken.h"
#include "Platform/Media/EvenSize.h"
#include "Platform/Media/MediaAsset.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/ScaledVideoSource.h"
#include "Platform/Media/ToneMap.h"
#include "Platform/Media/Transcoder.h"

#include "Support/ExportFixtures.h"
#include "Support/ExternalTools.h"
#include "Support/MediaFixtures.h"
#include "Support/ProgressLog.h"
#include "Support/TestSandbox.h"

#include <QFile>
#include <QImage>
#include <QFileInfo>
#include <QJsonObject>

#include <cmath>

namespace {

TEST(EvenSizeRule, MagnitudeRoundedThenEvenAtLeastTwo)
{
    // The sign is dropped, the length is rounded, and an odd result goes down by one: 853.3
    // becomes 853 and then 852, and -5 becomes 5 and then 4. Anything that would end below 2, and
    // NaN as well, gives 2.
    const QList<std::pair<double, int>> cases{{0, 2},       {1, 2},      {2.4, 2},     {3, 2},
                                              {4, 4},       {405, 404},  {853.3, 852}, {1079.5, 1080},
                                              {1079.6, 1080}, {1081, 1080}, {-5, 4},   {std::nan(""), 2}};
    for (const auto &[length, even] : cases)
        EXPECT_EQ(EvenSize::evenDimension(length), even) << length;
    // The sides are treated separately: 1080.5 rounds to 1081 and drops to 1080, while 607 drops
    // to 606.
    EXPECT_EQ(EvenSize::evenSize(QSizeF(1080.5, 607)), QSize(1080, 606));
}

class TranscoderTest : public TestSandbox {
protected:
    static MediaAsset asset(const QString &path) { return MediaAsset::open(path, CancelToken::none()); }
};

TEST_F(TranscoderTest, DecodingHalfAloneTurnsToneMappedPicturesUpright)
{
    // Copying the stream leaves the stored 160x120 HLG pictures alone and adds only the rotation,
    // so turning them is left entirely to the source under test.
    const QString rotated = MediaFixtures::clip(
        QStringLiteral("pump-hlg-rotated.mp4"), {"-i", MediaFixtures::hlg(), "-c", "copy", "-metadata:s:v:0", "rotate=90"});
    const MediaTrack track = *asset(rotated).firstTrack(TrackKind::video);

    ScaledVideoSource::Settings settings;
    settings.toneMapToRec709 = true;
    settings.upright = true;
    ScaledVideoSource upright(rotated, track, settings, CancelToken::none());
    EXPECT_TRUE(upright.isToneMapped());
    EXPECT_EQ(upright.outputSize(), QSize(120, 160));
    EXPECT_EQ(upright.outputColor(), ToneMap::rec709());
    // The turn is already in the pixels. A display matrix left beside them would make a player
    // turn the picture a second time.
    EXPECT_TRUE(upright.displayTransform().isIdentity());
    int frames = 0;
    // next() returns an empty optional once the pictures run out, which ends the loop and makes
    // the count below cover the whole clip.
    while (const std::optional<VideoFrame> frame = upright.next()) {
        EXPECT_EQ(frame->size(), QSize(120, 160));
        EXPECT_EQ(frame->format(), PixelFormat::yuv420p);
        ++frames;
    }
    EXPECT_EQ(frames, 25);

    // Without tone mapping the pictures stay as stored, with their tags and display matrix.
    ScaledVideoSource stored(rotated, track, ScaledVideoSource::Settings{PixelFormat::yuv420p10, false, false},
                             CancelToken::none());
    EXPECT_FALSE(stored.isToneMapped());
    EXPECT_EQ(stored.outputSize(), QSize(160, 120));
    // arib-std-b67 is the tag for the HLG transfer, so the source's own colour description has
    // come through unchanged.
    EXPECT_EQ(stored.outputColor().transfer, QStringLiteral("arib-std-b67"));
    EXPECT_FALSE(stored.displayTransform().isIdentity());
    EXPECT_EQ(stored.next()->format(), PixelFormat::yuv420p10);
}

TEST_F(TranscoderTest, UprightPicturesMatchWhatPlayersShow)
{
    // ffmpeg's own auto-rotation is the oracle for which way a quarter turn goes.
    const QString rotated = MediaFixtures::rotated90();
    const QString shown = path(QStringLiteral("shown.png"));
    ASSERT_TRUE(ExternalTools::ffmpeg({"-i", rotated, "-frames:v", "1", "-pix_fmt", "rgba", shown}));
    const QImage expected = QImage(shown).convertToFormat(QImage::Format_RGBA8888);

    const MediaTrack track = *asset(rotated).firstTrack(TrackKind::video);
    ScaledVideoSource source(rotated, track, ScaledVideoSource::Settings{PixelFormat::rgba, false, true},
                             CancelToken::none());
    const QImage picture = source.next()->toImage();
    ASSERT_EQ(picture.size(), expected.size());
    // The size has to be settled before sampling, because the loop reads the same coordinates from
    // both images.
    ASSERT_EQ(picture.size(), QSize(120, 160));
    // Every fourth pixel in both directions is sampled, 30 by 40 or 1200 points. A point counts as
    // far off when its three channel differences add up to more than 60. Fewer than 30 such
    // points, 2.5 percent, are allowed, which leaves room for small differences in decoding and
    // scaling at edges.
    int far = 0;
    for (int y = 0; y < picture.height(); y += 4)
        for (int x = 0; x < picture.width(); x += 4) {
            const QColor a = picture.pixelColor(x, y), b = expected.pixelColor(x, y);
            if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 60)
                ++far;
        }
    EXPECT_LT(far, 30) << "of " << (picture.width() / 4) * (picture.height() / 4) << " samples";
}

TEST_F(TranscoderTest, WritesInterleavedPictureAndSoundWithRisingProgress)
{
    const QString source = MediaFixtures::h264WithAudio();
    const QString output = path(QStringLiteral("out.mp4"));
    TranscodeSettings settings;
    settings.videoBitRate = 300'000;
    settings.audio = AudioEncoding{AudioCodec::aac, 44100, 2, 128'000};
    Transcoder transcoder(asset(source), output, settings, CancelToken::none());
    EXPECT_TRUE(transcoder.hasAudio());
    EXPECT_FALSE(QFile::exists(output)); // nothing is written before the start
    ProgressLog log;
    transcoder.run(log.sink());

    EXPECT_EQ(ExportFixtures::streamCount(output, QStringLiteral("video")), 1);
    EXPECT_EQ(ExportFixtures::codecName(output, QStringLiteral("audio")), QStringLiteral("aac"));
    EXPECT_NEAR(ExportFixtures::streamDuration(output, QStringLiteral("video")), 2.0, 0.05);
    EXPECT_NEAR(ExportFixtures::streamDuration(output, QStringLiteral("audio")), 2.0, 0.05);
    EXPECT_NEAR(ExportFixtures::streamStart(output, QStringLiteral("video")), 0.0, 0.001);
    // A key frame every two seconds of frames: the 2 s clip has exactly one, at the start.
    EXPECT_EQ(ExportFixtures::keyFrameTimes(output), QList<double>{0.0});
    // Besides asking for regular reports, this makes the index of the last but one value below
    // valid.
    ASSERT_GE(log.values.size(), 10);
    for (qsizetype i = 1; i < log.values.size(); ++i)
        EXPECT_GE(log.values[i], log.values[i - 1]);
    // The values never fall, so with this one at 0.99 or less, 1.0 can appear only as the very
    // last report.
    EXPECT_LE(log.values[log.values.size() - 2], 0.99);
    EXPECT_EQ(log.values.last(), 1.0);
}

TEST_F(TranscoderTest, NeverReplacesAFileAndLeavesNothingWhenStopped)
{
    const QString source = MediaFixtures::h264WithAudio();
    const QString taken = writeFile(QStringLiteral("taken.mp4"), "keep me");
    // Setting up with a path that is taken does not throw; the refusal comes from start(). The
    // seven bytes of "keep me" must still be there afterwards.
    Transcoder refused(asset(source), taken, TranscodeSettings{}, CancelToken::none());
    EXPECT_THROW(refused.start(), MediaError);
    EXPECT_EQ(QFileInfo(taken).size(), 7);

    CancelToken cancel;
    const QString output = path(QStringLiteral("cancelled.mp4"));
    {
        // The inner block destroys the transcoder before the output is looked for, so clean-up
        // done by its destructor counts too.
        Transcoder transcoder(asset(source), output, TranscodeSettings{}, cancel);
        // The token is cancelled from inside the progress callback, after 30 percent, so the stop
        // arrives while work is under way and not before it begins.
        EXPECT_THROW(transcoder.run([&cancel](double fraction) {
            if (fraction > 0.3)
                cancel.cancel();
        }),
                     Cancelled);
    }
    EXPECT_FALSE(QFile::exists(output));
}

TEST_F(TranscoderTest, SourceWithoutVideoFailsAtSetUp)
{
    try {
        // The constructor itself has to throw for a sound-only source; neither start() nor run()
        // is called.
        Transcoder transcoder(asset(MediaFixtures::sineWav()), path(QStringLiteral("x.mp4")), TranscodeSettings{},
                              CancelToken::none());
        ADD_FAILURE() << "no failure";
    } catch (const MediaError &error) {
        EXPECT_EQ(error.mediaStage(), MediaError::Stage::read);
    }
}

} // namespace
