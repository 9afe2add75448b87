// The one-clip editors' geometry, texts and rules as pure functions: the crop box, the watermark layers, the
// output size of a crop, and the figures of the trim, crop and watermark strips.

#include "UI/Components/WatermarkLayerView.h"
#include "UI/Video/CropGeometry.h"
#include "UI/Video/EditorTexts.h"
#include "UI/Video/ResizeCropPanel.h"
#include "UI/Video/VideoTexts.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

using CropGeometry::Corner;

// The tolerance absorbs rounding in sums such as 0.2 + 0.7; `what` names the failing case.
void expectRect(const QRectF &actual, const QRectF &expected, const std::string &what)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9) << what;
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9) << what;
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9) << what;
}

// Rectangles are fractions of the picture. A move keeps the size and holds each origin between 0
// and 1 minus the side. In the first case x would be 0.2 + 0.5 = 0.7 but stops at 1 − 0.5 = 0.5,
// and y would be −0.2 but stops at 0.
TEST(CropGeometryRules, MovesStayInsideThePicture)
{
    const struct {
        QRectF rect;
        QSizeF by;
        QRectF expected;
    } cases[] = {
        {{0.2, 0.2, 0.5, 0.5}, {0.5, -0.4}, {0.5, 0, 0.5, 0.5}},
        {{0.1, 0.3, 0.4, 0.4}, {-0.25, 0.1}, {0, 0.4, 0.4, 0.4}},
        {{1.0, 0.3, 0.06, 0.4}, {0.01, 0}, {0.94, 0.3, 0.06, 0.4}},
        {{0.1, 0.1, 1.2, 0.5}, {0.3, 0}, {0, 0.1, 1.2, 0.5}}, // wider than the picture: pinned to 0
    };
    for (const auto &c : cases)
        expectRect(CropGeometry::move(c.rect, c.by), c.expected, "move");
}

// `target` is where the dragged corner is pulled to. `aspect` is width over height in the same
// fractions, not in pixels; without it both sides are free.
struct ResizeCase {
    const char *name;
    QRectF rect;
    Corner corner;
    QPointF target;
    std::optional<double> aspect;
    QRectF expected;
};

class CropResize : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(CropResize, KeepsTheOppositeCornerAndTheRules)
{
    const ResizeCase &c = GetParam();
    const QRectF result = CropGeometry::resize(c.rect, c.corner, c.target, c.aspect);
    expectRect(result, c.expected, c.name);
    // The slack of 1e-12 allows for rounding at the picture's edges.
    EXPECT_GE(result.left(), -1e-12);
    EXPECT_GE(result.top(), -1e-12);
    EXPECT_LE(result.right(), 1 + 1e-12);
    EXPECT_LE(result.bottom(), 1 + 1e-12);
}

// With an aspect the width leads: "square" turns 0.7 × 0.3 into 0.7 × 0.7. In "bottomEdge" a width
// of 0.8 would need a height of 1.6, but only 0.9 is left below, so the width falls to 0.45. A
// side is at least 0.06, yet "wideMinimum" applies that to the width and lets the height be 0.06 /
// 2 = 0.03. In "edgeWins" the minimum would need a height of 0.12 where 0.08 is left, so the width
// ends at 0.04. "flip" keeps the corner at (0.2, 0.2), which becomes the bottom right one.
INSTANTIATE_TEST_SUITE_P(
    Cases, CropResize,
    ::testing::Values(
        ResizeCase{"free", {0.2, 0.2, 0.4, 0.4}, Corner::bottomRight, {0.9, 0.5}, std::nullopt, {0.2, 0.2, 0.7, 0.3}},
        ResizeCase{"flip", {0.2, 0.2, 0.4, 0.4}, Corner::bottomRight, {0.1, 0.05}, std::nullopt, {0.1, 0.05, 0.1, 0.15}},
        ResizeCase{"outside", {0.2, 0.2, 0.4, 0.4}, Corner::bottomRight, {1.4, -0.3}, std::nullopt, {0.2, 0, 0.8, 0.2}},
        ResizeCase{"minimum", {0.2, 0.2, 0.4, 0.4}, Corner::bottomRight, {0.21, 0.22}, std::nullopt, {0.2, 0.2, 0.06, 0.06}},
        ResizeCase{"square", {0.2, 0.2, 0.4, 0.4}, Corner::bottomRight, {0.9, 0.5}, 1.0, {0.2, 0.2, 0.7, 0.7}},
        ResizeCase{"squareFlipsLeft", {0.2, 0.2, 0.4, 0.4}, Corner::bottomRight, {0.05, 0.9}, 1.0, {0.05, 0.2, 0.15, 0.15}},
        ResizeCase{"bottomEdge", {0.1, 0.1, 0.2, 0.4}, Corner::bottomRight, {0.9, 0.95}, 0.5, {0.1, 0.1, 0.45, 0.9}},
        ResizeCase{"wideMinimum", {0.2, 0.2, 0.4, 0.4}, Corner::bottomRight, {0.21, 0.9}, 2.0, {0.2, 0.2, 0.06, 0.03}},
        ResizeCase{"edgeWins", {0.3, 0.92, 0.2, 0.05}, Corner::bottomRight, {0.31, 0.99}, 0.5, {0.3, 0.92, 0.04, 0.08}},
        // The minimum side would reach past the right edge: the box is shifted back inside.
        ResizeCase{"shiftedInside", {0.5, 0.2, 0.5, 0.5}, Corner::topLeft, {1.2, 0.3}, std::nullopt, {0.94, 0.3, 0.06, 0.4}}),
    [](const ::testing::TestParamInfo<ResizeCase> &info) { return std::string(info.param.name); });

TEST(WatermarkLayerRules, LiveAndCommittedPlacements)
{
    const WatermarkPlacement placement{0.5, 0.5, 0.1, 0.8};
    const QSizeF parent(400, 200);
    // Live: the centre follows the pointer beyond the edges; committed: held to 0…1, size and opacity kept.
    const QPointF live = WatermarkLayerView::liveCenter(placement, parent, {-300, -150});
    // The centre starts at 0.5 × 400 = 200 and 0.5 × 200 = 100, so the drag leads to −100 and −50,
    // in the parent's points.
    EXPECT_DOUBLE_EQ(live.x(), -100);
    EXPECT_DOUBLE_EQ(live.y(), -50);
    // The same drag as a fraction is −100 / 400 = −0.25, held to 0; the opposite one gives 500 /
    // 400 = 1.25, held to 1.
    const WatermarkPlacement moved = WatermarkLayerView::committedMove(placement, {-300, -150}, parent);
    EXPECT_EQ(moved, (WatermarkPlacement{0, 0, 0.1, 0.8}));
    EXPECT_EQ(WatermarkLayerView::committedMove(placement, {300, 150}, parent), (WatermarkPlacement{1, 1, 0.1, 0.8}));

    // The size grows by half the sum of both movements over the reference: 40 / 2 / 400 = 0.05 on
    // top of 0.1 for the first row. Right and up cancel out. The fourth row would reach 5.1 and is
    // held to 0.3.
    const struct {
        QPointF drag;
        double reference, expected;
    } resizes[] = {
        {{40, 0}, 400, 0.15},   // horizontal only: half the movement
        {{40, 40}, 400, 0.2},   // down and right: the whole movement
        {{40, -40}, 400, 0.1},  // right and up: nothing
        {{4000, 0}, 400, 0.3},  // held to the upper bound
        {{-4000, 0}, 400, 0.015}, // and to the lower one
        {{1, 0}, 0.2, 0.3},     // a reference below 1 counts as 1
    };
    // Live and committed sizes must agree, or the layer would jump when the pointer is released. A
    // resize leaves the centre and opacity alone.
    for (const auto &r : resizes) {
        EXPECT_NEAR(WatermarkLayerView::liveSize(placement, r.drag, 0.015, 0.3, r.reference), r.expected, 1e-12);
        const WatermarkPlacement resized = WatermarkLayerView::committedResize(placement, r.drag, 0.015, 0.3, r.reference);
        EXPECT_NEAR(resized.sizeFraction, r.expected, 1e-12);
        EXPECT_EQ(resized.centerX, 0.5);
        EXPECT_EQ(resized.opacity, 0.8);
    }
}

TEST(ResizeCropRules, EvenSidesAndTheSizeCap)
{
    // The value is rounded to a whole number first, then lowered to an even one, and is never less
    // than 2. So 638.5 becomes 639 and then 638, while 607.5 becomes 608 and stays; 3.4 gives 2,
    // not the nearer 4.
    const struct {
        double value, even;
    } evens[] = {{607.5, 608}, {639.5, 640}, {638.5, 638}, {3.4, 2}, {1, 2}, {1081, 1080}};
    for (const auto &e : evens)
        EXPECT_EQ(ResizeCropOptions::evenDim(e.value), e.even) << e.value;

    // Each side is capped at 8192 and made even by itself, so the source's proportions are not
    // restored.
    ResizeCropOptions options;
    options.resizeEnabled = true;
    options.outputWidth = 100000;
    options.outputHeight = 100000;
    EXPECT_EQ(options.outputPixelSize({1920, 1080}), QSizeF(8192, 8192));
    options.outputWidth = 305;
    options.outputHeight = 541;
    EXPECT_EQ(options.outputPixelSize({1920, 1080}), QSizeF(304, 540));

    // A fixed locale makes the digits parse alike on every machine. A typed side is capped like
    // the output size, 0 passes through, and text that is not a number gives no value.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(ResizeCropInspector::typedSide(QStringLiteral("100000")), 8192);
    EXPECT_EQ(ResizeCropInspector::typedSide(QStringLiteral("304")), 304);
    EXPECT_EQ(ResizeCropInspector::typedSide(QStringLiteral("0")), 0);
    EXPECT_EQ(ResizeCropInspector::typedSide(QStringLiteral("12a")), std::nullopt);
}

TEST(ResizeCropRules, StripTitlesAndFigures)
{
    // One `options` object is changed step by step below, so each check depends on the settings
    // made before it.
    ResizeCropOptions options;
    EXPECT_FALSE(EditorTexts::resizeCanRun(true, options));
    EXPECT_EQ(EditorTexts::resizeTitle(options), QStringLiteral("Crop"));
    EXPECT_EQ(EditorTexts::resizeFigure(QSizeF(1920, 1080), options, false),
              (FigureText{QStringLiteral("—"), QStringLiteral("Pick a shape, or resize in options")}));

    options.aspect = CropAspect::r9x16;
    // A full-height 9:16 crop of 1080 lines is 607.5 wide: 607.5 / 1920 = 0.31640625. Half of what
    // remains lies on the left, 0.341796875. The figure below shows the width made even, 608.
    options.cropNorm = ResizeCropOptions::centeredCrop(CropAspect::r9x16, {1920, 1080});
    EXPECT_NEAR(options.cropNorm.x(), 0.341796875, 1e-12);
    EXPECT_NEAR(options.cropNorm.width(), 0.31640625, 1e-12);
    EXPECT_TRUE(EditorTexts::resizeCanRun(true, options));
    // A valid crop is not enough: the first argument must be true as well.
    EXPECT_FALSE(EditorTexts::resizeCanRun(false, options));
    EXPECT_EQ(EditorTexts::resizeFigure(QSizeF(1920, 1080), options, true),
              (FigureText{QStringLiteral("608 × 1080"), QStringLiteral("from 1920 × 1080")}));
    EXPECT_EQ(EditorTexts::resizeDetail(QSizeF(1920, 1080), options), QStringLiteral("to 608 × 1080"));
    // Picked before the probe: the button can run, the figure waits for the size.
    EXPECT_EQ(EditorTexts::resizeFigure(std::nullopt, options, true).value, QStringLiteral("—"));
    EXPECT_EQ(EditorTexts::resizeDetail(std::nullopt, options), std::nullopt);

    options.resizeEnabled = true;
    EXPECT_EQ(EditorTexts::resizeTitle(options), QStringLiteral("Crop & resize"));
    // The title follows the aspect, not the crop rectangle, which is still set here.
    options.aspect = CropAspect::original;
    EXPECT_EQ(EditorTexts::resizeTitle(options), QStringLiteral("Resize"));
    // A size with a zero side has no text.
    EXPECT_EQ(EditorTexts::displaySize(QSizeF(0, 1080)), std::nullopt);
}

TEST(TrimRules, SomethingTrimmedAndTheFigure)
{
    // Both the part cut away and the part kept must be long enough. Cutting 0.01 s of 30 or
    // keeping only 0.02 s does not count, while 0.03 s does on either side.
    const struct {
        double duration, kept;
        bool trimmed;
    } cases[] = {{30, 10, true}, {30, 29.99, false}, {30, 29.97, true}, {30, 0.02, false}, {30, 0.03, true}, {0, 0, false}};
    for (const auto &c : cases)
        EXPECT_EQ(EditorTexts::somethingTrimmed(c.duration, c.kept), c.trimmed) << c.duration << " " << c.kept;

    TrimOptions options;
    options.segments = {TrimSegment{QUuid::createUuid(), 0, 10}};
    EXPECT_EQ(EditorTexts::trimFigure(30, options).caption, QStringLiteral("from 0:30"));
    EXPECT_EQ(EditorTexts::trimDetail(30, options), QStringLiteral("to 0:10"));
    // A segment as long as the video trims nothing, so the caption turns from the source's length
    // into an instruction.
    options.segments = {TrimSegment{QUuid::createUuid(), 0, 30}};
    EXPECT_EQ(EditorTexts::trimFigure(30, options).caption, QStringLiteral("Mark the part in the preview"));

    EXPECT_EQ(EditorTexts::trimModeSymbol(std::nullopt), QStringLiteral("clock"));
    EXPECT_EQ(EditorTexts::trimModeSymbol(VideoTrimmer::Mode::passthrough), QStringLiteral("bolt"));
    EXPECT_EQ(EditorTexts::trimModeSentence(VideoTrimmer::Mode::reencode), QStringLiteral("Re-encoded for a frame-accurate cut."));
}

TEST(WatermarkRules, FigureHintAndSliderTexts)
{
    WatermarkSpec spec;
    EXPECT_EQ(EditorTexts::watermarkFigure(spec), (FigureText{QStringLiteral("Nothing yet"), QStringLiteral("Add a logo or text")}));
    // The figure goes by the enabled flag, whereas `hasAnything()` and the hint ask for content.
    // That is why the figure says "Text" while the hint still asks for something to add.
    spec.textEnabled = true; // blank text: named, yet nothing to draw
    EXPECT_EQ(EditorTexts::watermarkFigure(spec).value, QStringLiteral("Text"));
    EXPECT_FALSE(spec.hasAnything());
    EXPECT_EQ(EditorTexts::watermarkHint(spec), QStringLiteral("Add a logo image or some text, then drag it onto the video."));
    spec.logoEnabled = true;
    spec.logoURL = QUrl::fromLocalFile(QStringLiteral("/in/logo.png"));
    EXPECT_EQ(EditorTexts::watermarkFigure(spec),
              (FigureText{QStringLiteral("Logo + Text"), QStringLiteral("Drag it on the video to place it")}));

    // The value texts round float noise away before cutting the fraction.
    const struct {
        double value;
        const char *text;
    } sliders[] = {{0.14, "14%"}, {0.16, "16%"}, {0.015, "1%"}, {0.3, "30%"}, {0.02, "2%"}, {0.9, "90%"}, {0.29, "29%"}};
    // In floating point 0.29 × 100 comes out just under 29, and cutting alone would show 28%. A
    // true fraction is still cut: 0.015 is 1.5 and shows as 1%.
    for (const auto &s : sliders)
        EXPECT_EQ(VideoTexts::qualityText(s.value), QString::fromLatin1(s.text)) << s.value;
}

} // namespace
