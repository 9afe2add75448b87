// Captions burnt into the picture: their fades, bitmaps and places, and whole exports decoded by ffmpeg.

#include "Tools/Video/Subtitles/SubtitleBurnIn.h"

#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Support/ExportFixtures.h"
#include "Support/ExternalTools.h"
#include "Support/MediaFixtures.h"
#include "Support/TestSandbox.h"
#include "Tools/Video/Subtitles/CaptionImage.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Gives each caption a fresh id, so captions with equal times and text still differ.
Caption caption(double start, double end, const QString &text)
{
    return Caption{QUuid::createUuid(), start, end, text};
}

// --- fades ----------------------------------------------------------------------------------------------

TEST(CaptionFadeTest, KeyTimesFollowTheCaptionAndNeverStandStill)
{
    // Start, end, overlay and duration are in seconds, while the keys are fractions of the
    // duration. For the caption from 1 to 2 in a 10 s overlay, the fade of 0.08 s gives 0.92 / 10,
    // 1 / 10, 2 / 10 and 2.08 / 10.
    const struct {
        double start, end, overlay;
        double duration;
        std::array<double, 4> keys;
    } cases[] = {
        // −0.08 clamps to 0 and is pushed apart from the start's 0.
        {0, 2, 10, 10, {0, 0.0001, 0.2, 0.208}},
        {1, 2, 10, 10, {0.092, 0.1, 0.2, 0.208}},
        // Ending after the video: the animation lasts to its end plus the fade.
        {9, 12, 10, 12.08, {8.92 / 12.08, 9 / 12.08, 12 / 12.08, 1}},
        // A caption of no length: its start and end keys are pushed apart.
        {5, 5, 5.08, 5.08, {4.92 / 5.08, 5 / 5.08, 5 / 5.08 + 0.0001, 1}},
    };
    // The key times get a tolerance of 1e-12 because the expected values are themselves the
    // results of divisions.
    for (const auto &c : cases) {
        const CaptionFade fade = CaptionFade::of(c.start, c.end, c.overlay);
        EXPECT_DOUBLE_EQ(fade.duration, c.duration) << c.start;
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(fade.keyTimes[i], c.keys[i], 1e-12) << c.start << " key " << i;
    }
}

TEST(CaptionFadeTest, OpacityRisesHoldsAndFallsAroundTheCaption)
{
    // The picture fades in from 0.92 to 1.0 and out from 2.0 to 2.08, so 0.96 and 2.04 are the
    // halfway points with opacity 0.5.
    const CaptionFade fade = CaptionFade::of(1, 2, 10);
    const struct {
        double seconds;
        double opacity;
    } cases[] = {{0, 0}, {0.9, 0}, {0.96, 0.5}, {1.0, 1}, {1.5, 1}, {2.04, 0.5}, {2.08, 0}, {5, 0}};
    for (const auto &c : cases)
        EXPECT_NEAR(fade.opacityAt(c.seconds), c.opacity, 1e-6) << c.seconds;
}

// --- caption bitmaps and layers -------------------------------------------------------------------------

TEST(CaptionImageTest, TheBoxPadsMoreThanTheShadow)
{
    // With a size of 65 the box adds 78 pixels across and 45.5 down, the shadow 39 and 26. The
    // text block is the same in both, so it cancels out of the differences below.
    const double fontSize = 65;
    const std::optional<QImage> boxed = CaptionImage::render(QStringLiteral("Hello there"), fontSize, true, 1728);
    const std::optional<QImage> shadowed = CaptionImage::render(QStringLiteral("Hello there"), fontSize, false, 1728);
    ASSERT_TRUE(boxed && shadowed);
    // Text block + 1.2 × 65 across and 0.7 × 65 down with the box, 0.6 × and 0.4 × without.
    EXPECT_NEAR(boxed->width() - shadowed->width(), 0.6 * fontSize, 1.0);
    // One pixel of slack covers the rounding of each bitmap to whole pixels: the exact difference
    // is 19.5.
    EXPECT_NEAR(boxed->height() - shadowed->height(), 0.3 * fontSize, 1.0);
    // The box is black at 0.55 in its middle left padding; the shadow's padding is clear there.
    const int middle = boxed->height() / 2;
    // The left padding is 0.6 × 65 = 39 pixels wide, so column 19 is about its middle and no glyph
    // reaches it. An opacity of 0.55 × 255 is 140.25.
    EXPECT_NEAR(qAlpha(boxed->pixel(int(0.3 * fontSize), middle)), 140, 2);
    EXPECT_EQ(qAlpha(shadowed->pixel(1, 1)), 0);
    // White text in both; the shadow is dark and partly transparent next to the glyphs.
    const auto hasWhite = [](const QImage &image) {
        // Looks for fully opaque pure white, which the inside of a glyph reaches but its smoothed
        // edges do not, and stops at the first hit.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == qRgba(255, 255, 255, 255))
                    return true;
        return false;
    };
    EXPECT_TRUE(hasWhite(*boxed));
    EXPECT_TRUE(hasWhite(*shadowed));
}

TEST(CaptionImageTest, LongTextWrapsOntoMoreLinesWithinTheWidth)
{
    const QString one = QStringLiteral("Short words");
    const QString many = QStringLiteral("Short words that go on and on well past the widest line allowed");
    const std::optional<QImage> single = CaptionImage::render(one, 20, true, 200);
    const std::optional<QImage> wrapped = CaptionImage::render(many, 20, true, 200);
    ASSERT_TRUE(single && wrapped);
    // Wrapping has to add at least 40 pixels, two font sizes, over the single line.
    EXPECT_GE(wrapped->height(), single->height() + 2 * 20);
    // The limit of 200 applies to the text; the box's padding of 12 pixels on either side comes on
    // top, which makes 224.
    EXPECT_LE(wrapped->width(), int(std::ceil(200 + 2 * 0.6 * 20)));
    // Text of nothing but spaces and line breaks gives no image at all, which is how a blank
    // caption drops out of the overlay.
    EXPECT_FALSE(CaptionImage::render(QStringLiteral(" \n "), 20, true, 200).has_value());
}

TEST(SubtitleBurnInLayersTest, CaptionsSitCentredNearTheChosenEdge)
{
    // The blank caption sits between the two real ones, so a layer's index no longer matches its
    // caption's index: the last caption becomes layer 1.
    const QList<Caption> captions{caption(0, 1, QStringLiteral("First")), caption(1, 2, QStringLiteral("  ")),
                                  caption(2, 3, QStringLiteral("Third and last"))};
    for (const CaptionPosition position : CaptionPositions::allCases()) {
        const SubtitleStyle style{CaptionFontSize::medium, position, true};
        const QList<SubtitleBurnIn::CaptionLayer> layers =
            SubtitleBurnIn::buildOverlay(QSize(1920, 1080), captions, style, 3);
        // Has to be an assertion that stops the test, because layers.at(1) is read further down.
        ASSERT_EQ(layers.size(), 2); // the blank caption has nothing to draw
        for (const SubtitleBurnIn::CaptionLayer &layer : layers) {
            EXPECT_EQ(layer.frame.size(), QSizeF(layer.image.size()));
            // The left edge is rounded to a whole pixel. An image 301 wide would start at 809.5,
            // rounded to 810.
            EXPECT_EQ(layer.frame.left(), std::round((1920 - layer.image.width()) * 0.5));
            // The margin is 0.06 × 1080 = 64.8 pixels, measured to the outer edge of the bitmap
            // and not to the text. At the bottom the frame therefore ends at 1015.2.
            if (position == CaptionPosition::bottom)
                EXPECT_NEAR(layer.frame.bottom(), 1080 - 64.8, 1e-9);
            else
                EXPECT_NEAR(layer.frame.top(), 64.8, 1e-9);
            // 65-pixel text: one line is taller than the font size, well below two.
            EXPECT_GT(layer.image.height(), 65);
            EXPECT_LT(layer.image.height(), 3 * 65);
        }
        // 2.5 s is in the middle of the last caption, long after its fade in and before its fade
        // out, so its opacity is exactly 1.
        const QList<VideoOverlay> atTwoAndAHalf = SubtitleBurnIn::overlaysAt(layers, 2.5);
        ASSERT_EQ(atTwoAndAHalf.size(), 1);
        EXPECT_EQ(atTwoAndAHalf.first().frame, layers.at(1).frame);
        EXPECT_DOUBLE_EQ(atTwoAndAHalf.first().opacity, 1.0);
        // The first caption has faded out by 1.08 and the last starts to appear at 1.92, so 1.5
        // belongs to the blank caption alone and shows nothing.
        EXPECT_EQ(SubtitleBurnIn::overlaysAt(layers, 1.5).size(), 0);
    }
}

// --- whole exports --------------------------------------------------------------------------------------

/// The picture at `seconds` as ffmpeg decodes it.
QImage ffmpegFrame(const QString &path, double seconds)
{
    // Placing -ss before -i makes ffmpeg seek in the input before decoding. One frame is then
    // written as PNG to standard output, so no temporary file is needed.
    const ExternalTools::Result result = ExternalTools::runOrFail(
        QStringLiteral("ffmpeg"), {"-v", "error", "-ss", QString::number(seconds), "-i", path, "-frames:v", "1",
                                   "-f", "image2pipe", "-c:v", "png", "-"});
    // Data that is not a PNG gives a null image, which the callers check before they read pixels.
    return QImage::fromData(result.standardOutput, "PNG").convertToFormat(QImage::Format_RGB32);
}

// The threshold stays well under 255 because video compression and colour conversion shift pure
// white a little.
bool isWhite(QRgb pixel)
{
    return qRed(pixel) > 190 && qGreen(pixel) > 190 && qBlue(pixel) > 190;
}

/// Red darkened by a box or a shadow, not the plain red of the clip.
bool isDarkened(QRgb pixel)
{
    // The lower bound on red leaves out black and near-black pixels, the upper one the undimmed
    // red of the clip. A box of 0.55 black over red of 255 leaves roughly 115, inside the range.
    return qRed(pixel) > 40 && qRed(pixel) < 175 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

/// The bounds of the white (text) pixels; null when there are none.
QRect whiteBounds(const QImage &frame)
{
    // A default QRect is null, and uniting it with a pixel's rectangle gives just that rectangle.
    // The bounds therefore start at the first white pixel and stay null if there is none.
    QRect bounds;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (isWhite(frame.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Counts the pixels in the area that pass the test. The area may hang over the frame's edge, since
// it is clipped first; reading a pixel outside the image would be invalid. QRect's bottom and
// right are inclusive, hence the <= in both loops.
int countWhere(const QImage &frame, const QRect &area, bool (*test)(QRgb))
{
    int count = 0;
    const QRect within = area.intersected(frame.rect());
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            count += test(frame.pixel(x, y)) ? 1 : 0;
    return count;
}

// One way of drawing the caption, with or without sound in the source, so that the audio path is
// exercised along with the picture.
struct BurnCase {
    const char *name;
    CaptionPosition position;
    bool box;
    int audioFrequency; // 0: a source without sound
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BurnCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const BurnCase &c, std::ostream *os)
{
    *os << c.name;
}

class SubtitleBurnInTest : public TestSandbox, public ::testing::WithParamInterface<BurnCase> {
protected:
    // The output name is fixed, so a test can put a file there beforehand, or look for it after an
    // exception has kept the path from being returned.
    QString burn(const QString &source, const QList<Caption> &captions, const SubtitleStyle &style,
                 const CancelToken &cancel = CancelToken(), const ProgressCallback &progress = {})
    {
        const QString output = path(QStringLiteral("out.mp4"));
        SubtitleBurnIn().burnIn(source, output, captions, style, progress, cancel);
        return output;
    }
};

TEST_P(SubtitleBurnInTest, CaptionShowsInItsPlaceWhileItsTimeLastsAndIsGoneAfter)
{
    const BurnCase &c = GetParam();
    // A plain red clip makes the colour tests below possible: white can come only from the text
    // and dark red only from its box or shadow.
    const QString source = MediaFixtures::solidClip(QStringLiteral("red"), QStringLiteral("320x180"),
                                                    c.audioFrequency, 2.0);
    const QString output = burn(source, {caption(0.3, 1.2, QStringLiteral("HELLO THERE"))},
                                SubtitleStyle{CaptionFontSize::medium, c.position, c.box});

    const QJsonObject video = ExternalTools::firstStream(output, QStringLiteral("video"));
    EXPECT_EQ(video.value(QStringLiteral("width")).toInt(), 320);
    EXPECT_EQ(video.value(QStringLiteral("height")).toInt(), 180);
    EXPECT_NEAR(ExportFixtures::formatDuration(output), 2.0, 0.1);
    EXPECT_EQ(ExportFixtures::streamCount(output, QStringLiteral("audio")), c.audioFrequency > 0 ? 1 : 0);

    // 0.7 s is well between the end of the fade in at 0.3 and the start of the fade out at 1.2, so
    // the caption is at full opacity.
    const QImage during = ffmpegFrame(output, 0.7);
    ASSERT_FALSE(during.isNull());
    const QRect text = whiteBounds(during);
    ASSERT_FALSE(text.isNull()) << "no caption while it should show";
    EXPECT_GT(countWhere(during, text, &isWhite), 40);
    EXPECT_NEAR(text.center().x(), 160, 10);
    // 14-pixel text (the smallest size) 0.06 × 180 = 10.8 pixels from its edge, padding included.
    if (c.position == CaptionPosition::bottom) {
        // The bitmap ends 10.8 pixels above the bottom, at 169.2, and the text has to stay above
        // that. The bound of 130 keeps it in the lowest part of the picture.
        EXPECT_GT(text.top(), 130);
        EXPECT_LT(text.bottom(), 169);
    } else {
        EXPECT_GT(text.top(), 11);
        EXPECT_LT(text.bottom(), 50);
    }
    // Beside the text, inside the box's padding (0.6 × 14 = 8.4 pixels) but beyond the shadow's reach.
    const QRgb beside = during.pixel(text.left() - 6, text.center().y());
    // Checks both directions: with a box this pixel must be dark red, without one it must not be.
    // The shadow pads half as far, 0.3 × 14 = 4.2 pixels a side, and so ends before the 6 pixels
    // tested here.
    EXPECT_EQ(isDarkened(beside), c.box) << std::hex << beside;
    // Box or shadow, the text's edges are darkened.
    EXPECT_GT(countWhere(during, text.adjusted(-2, -2, 2, 2), &isDarkened), 10);

    // The caption ends at 1.2 and has faded out by 1.28, so at 1.6 the frame must be plain red
    // again, with neither text nor darkening left.
    const QImage after = ffmpegFrame(output, 1.6);
    ASSERT_FALSE(after.isNull());
    EXPECT_TRUE(whiteBounds(after).isNull());
    EXPECT_EQ(countWhere(after, after.rect(), &isDarkened), 0);
}

// Covers both positions with both backgrounds. Sound is present once with the box and once with
// the shadow, and once at each edge.
INSTANTIATE_TEST_SUITE_P(Styles, SubtitleBurnInTest,
                         ::testing::Values(BurnCase{"BottomBoxWithSound", CaptionPosition::bottom, true, 440},
                                           BurnCase{"TopBoxSilent", CaptionPosition::top, true, 0},
                                           BurnCase{"BottomShadowSilent", CaptionPosition::bottom, false, 0},
                                           BurnCase{"TopShadowWithSound", CaptionPosition::top, false, 440}),
                         [](const auto &info) { return std::string(info.param.name); });

// Takes burn() from the parameterised fixture for tests without a parameter; GetParam must not be
// used in them.
class SubtitleBurnInFileTest : public SubtitleBurnInTest {};

TEST_F(SubtitleBurnInFileTest, HlgSourceComesOutSdrRec709)
{
    const QString output = burn(MediaFixtures::hlg(), {caption(0, 1, QStringLiteral("HDR"))}, SubtitleStyle{});
    // These are the stream's colour tags, which tell a player how to show the picture. The pixel
    // values themselves are not compared here.
    const QJsonObject video = ExternalTools::firstStream(output, QStringLiteral("video"));
    EXPECT_EQ(video.value(QStringLiteral("color_transfer")).toString(), QStringLiteral("bt709"));
    EXPECT_EQ(video.value(QStringLiteral("color_primaries")).toString(), QStringLiteral("bt709"));
    EXPECT_EQ(video.value(QStringLiteral("color_space")).toString(), QStringLiteral("bt709"));
}

TEST_F(SubtitleBurnInFileTest, AnOldOutputIsReplaced)
{
    // Must be the name burn() writes to. The old content is plain text, so finding an H.264 stream
    // afterwards shows that the file was really replaced.
    const QString old = writeFile(QStringLiteral("out.mp4"), "not a movie");
    const QString output = burn(MediaFixtures::solidClip(QStringLiteral("blue")), {caption(0, 1, QStringLiteral("Hi"))},
                                SubtitleStyle{});
    EXPECT_EQ(output, old);
    EXPECT_EQ(ExportFixtures::codecName(output, QStringLiteral("video")), QStringLiteral("h264"));
}

TEST_F(SubtitleBurnInFileTest, AudioOnlyFileHasNoVideoToAddSubtitlesTo)
{
    // Caught by hand and not with EXPECT_THROW, because the sentence shown to the user is checked
    // as well.
    try {
        burn(MediaFixtures::sineWav(), {caption(0, 1, QStringLiteral("Hi"))}, SubtitleStyle{});
        ADD_FAILURE() << "an audio file was subtitled";
    } catch (const ToolError &error) {
        EXPECT_EQ(error.userMessage(), QStringLiteral("This file has no video to add subtitles to."));
    }
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("out.mp4"))));
}

TEST_F(SubtitleBurnInFileTest, CancellingDuringTheExportStopsQuietlyAndLeavesNothing)
{
    // The progress callback holds a copy of this token while burn() gets the token itself, so the
    // test relies on copies sharing one cancelled state. The first progress report triggers the
    // cancel.
    CancelToken cancel;
    EXPECT_THROW(burn(MediaFixtures::solidClip(QStringLiteral("red")), {caption(0, 1, QStringLiteral("Hi"))},
                      SubtitleStyle{}, cancel, [cancel](double) { cancel.cancel(); }),
                 Cancelled);
    // burn() threw before it could return its path, so the output is looked up by its fixed name.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("out.mp4"))));
}

} // namespace
