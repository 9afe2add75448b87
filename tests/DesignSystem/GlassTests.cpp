#include "DesignSystem/Appearance.h"
#include "DesignSystem/Glass.h"
#include "DesignSystem/Kit/Env.h"
#include "Support/ShowsItsRender.h"
#include "DesignSystem/Kit/GlassFrame.h"
#include "DesignSystem/Kit/GroupedCard.h"
#include "DesignSystem/Kit/CardShadow.h"
#include "DesignSystem/Kit/GlassShadow.h"

#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using pv::GlassRendering;

TEST(Glass, ReduceTransparencyMakesEverySurfaceOpaqueSolid)
{
    for (const bool dark : {false, true})
        for (const GlassRendering rendering : {GlassRendering::automatic, GlassRendering::flat, GlassRendering::solid})
            for (const bool overlay : {false, true}) {
                const QColor fill = pv::glassFill(dark, rendering, overlay, true);
                EXPECT_EQ(fill, Palette::glassSolid.pick(dark));
                EXPECT_EQ(fill.alpha(), 255);
            }
}

TEST(Glass, AutomaticRendersAsFlat)
{
    for (const bool dark : {false, true}) {
        EXPECT_EQ(pv::glassFill(dark, GlassRendering::automatic, false, false), Palette::glassFlat.pick(dark));
        EXPECT_EQ(pv::glassFill(dark, GlassRendering::automatic, true, false), Palette::glassOverlay.pick(dark));
        EXPECT_EQ(pv::glassFill(dark, GlassRendering::solid, true, false), Palette::glassSolid.pick(dark));
    }
}

TEST(Glass, IncreasedContrastFromTheSystemOrTheEnvironmentDrawsAOnePixelFg3Edge)
{
    const pv::GlassEdge plain = pv::glassEdge(false, false);
    EXPECT_EQ(plain.width, 0.5);
    EXPECT_EQ(plain.color, Palette::glassLine.light);
    const pv::GlassEdge strong = pv::glassEdge(true, true);
    EXPECT_EQ(strong.width, 1.0);
    EXPECT_EQ(strong.color, Palette::fg3.dark);

    QWidget container;
    auto *surface = new QWidget(&container);
    EXPECT_FALSE(pv::GlassContext::of(surface).increasedContrast);
    pv::env::set(&container, pv::env::increasedContrast, true);
    EXPECT_TRUE(pv::GlassContext::of(surface).increasedContrast);
    pv::env::set(&container, pv::env::glassRendering, int(GlassRendering::solid));
    EXPECT_EQ(pv::GlassContext::of(surface).rendering, GlassRendering::solid);
}

TEST(Glass, ShadowIsBlackInDarkWarmBrownInLightAndAbsentWhenOff)
{
    EXPECT_EQ(pv::glassShadowColor(true, true), QColor(0, 0, 0, 46));
    EXPECT_EQ(pv::glassShadowColor(false, true), QColor(60, 40, 20, 26));
    EXPECT_EQ(pv::glassShadowColor(true, false), std::nullopt);
    EXPECT_EQ(pv::glassShadowColor(false, false), std::nullopt);
}

TEST(Glass, AShadowedFrameCastsItsShadowBelowAndAClickUnderItsEdgeReachesTheControl)
{
    QWidget window;
    window.setPalette(pv::Appearance::makePalette(false));
    window.resize(300, 200);
    auto *frame = new pv::GlassFrame(pv::GlassSpec{pv::GlassSpec::Shape::rounded, 12, true, false}, &window);
    frame->setGeometry(50, 40, 200, 100);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *button = new QPushButton(QStringLiteral("Go"), frame);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(button);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QSignalSpy clicked(button, &QPushButton::clicked);
    // Through the window, so the click lands on whatever lies on top at the frame's top edge.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, frame->mapTo(&window, QPoint(frame->width() / 2, 1)));
    EXPECT_EQ(clicked.count(), 1);

    auto *shadow = window.findChild<pv::CardShadow *>();
    ASSERT_NE(shadow, nullptr);
    EXPECT_TRUE(shadow->testAttribute(Qt::WA_TransparentForMouseEvents));
    const QImage image = window.grab().toImage();
    const QColor below = image.pixelColor(150, 40 + 100 + 8);
    const QColor background = image.pixelColor(5, 5);
    EXPECT_LT(below.lightness(), background.lightness()) << "the shadow darkens the window under the frame";
    EXPECT_GE(below.red(), below.blue()) << "the light shadow is warm";
}

// An editor insets its card a few points in a container of its own: the card's shadow still reaches past the
// container's edges, fading out with no straight cut, follows the container's moves and goes with the card.
TEST(Glass, AShadowReachesPastAContainerFittedCloselyAroundItsCard)
{
    QWidget window;
    window.setPalette(pv::Appearance::makePalette(false));
    window.resize(400, 330);
    auto *tight = new QWidget(&window);
    tight->setGeometry(40, 30, 312, 212);
    auto *frame = new pv::GlassFrame(pv::GlassSpec{pv::GlassSpec::Shape::rounded, 24, true, false}, tight);
    frame->setGeometry(6, 6, 300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto *shadow = window.findChild<pv::CardShadow *>();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->parentWidget(), &window);

    const QImage image = window.grab().toImage();
    const int x = 40 + 6 + 150;
    const int containerBottom = 30 + 212;
    EXPECT_LT(image.pixelColor(x, containerBottom + 4).lightness(), image.pixelColor(x, 320).lightness())
        << "no shadow past the container's edge";
    const int inside = image.pixelColor(x, containerBottom - 1).lightness();
    const int outside = image.pixelColor(x, containerBottom).lightness();
    EXPECT_LE(std::abs(inside - outside), 2) << "the shadow is cut along the container's edge";

    // The container moves the card without the card moving in it: the shadow follows once the card repaints
    // where it now lies.
    tight->move(60, 50);
    const QRect card = frame->geometry().translated(tight->pos());
    constexpr int reach = 2 * pv::glass_shadow::blur;
    constexpr int drop = pv::glass_shadow::offsetY;
    const QRect expected = card.adjusted(-reach, -reach + drop, reach, reach + drop);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shadow->geometry() == expected; }, 5000))
        << "the shadow stayed at " << shadow->geometry().x() << "," << shadow->geometry().y();

    // Hidden and shown with its container, it goes and comes with its card.
    tight->hide();
    EXPECT_FALSE(shadow->isVisible());
    tight->show();
    EXPECT_TRUE(shadow->isVisible());

    const QPointer<pv::CardShadow> kept(shadow);
    delete frame;
    EXPECT_TRUE(kept.isNull()) << "the shadow outlived its card";
}

// A card first shown with room for its shadow in its container, then laid out where that container has none:
// by its own move, or by its container's move with the card still in place. Its shadow still reaches past
// the container, from one shadow made anew where there is room, never moved over from another parent.
struct Relayout {
    const char *name;
    QRect inner, card;          // first: `inner` in `outer`, the card in `inner`
    QRect innerAfter, cardAfter; // then
    bool hostedByWindow;        // after: `outer` (inside the window) or the window holds the shadow
};

class ShadowRelayout : public testing::TestWithParam<Relayout> {};

TEST_P(ShadowRelayout, KeepsTheShadowWhole)
{
    const Relayout &c = GetParam();
    QWidget window;
    window.setPalette(pv::Appearance::makePalette(false));
    window.resize(400, 400);
    auto *outer = new QWidget(&window);
    outer->setGeometry(0, 0, 300, 300);
    auto *inner = new QWidget(outer);
    inner->setGeometry(c.inner);
    auto *frame = new pv::GlassFrame(pv::GlassSpec{pv::GlassSpec::Shape::rounded, 24, true, false}, inner);
    frame->setGeometry(c.card);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QPointer<pv::CardShadow> first = window.findChild<pv::CardShadow *>();
    ASSERT_NE(first, nullptr);

    inner->setGeometry(c.innerAfter);
    frame->setGeometry(c.cardAfter);
    // Past the bottom of the widget the shadow first lay in, a little under the card.
    const QPoint below(c.innerAfter.x() + c.cardAfter.center().x(), c.innerAfter.y() + c.cardAfter.bottom() + 13);
    const auto shadowed = [&] {
        const QImage image = window.grab().toImage();
        return image.pixelColor(below).lightness() < image.pixelColor(below.x(), 395).lightness();
    };
    EXPECT_TRUE(QTest::qWaitFor(shadowed, 5000)) << "the shadow is cut off under the card";
    EXPECT_TRUE(first.isNull()) << "the first shadow was moved over or stayed";
    const QList<pv::CardShadow *> shadows = window.findChildren<pv::CardShadow *>();
    ASSERT_EQ(shadows.size(), 1);
    EXPECT_EQ(shadows.first()->parentWidget(), c.hostedByWindow ? &window : outer);
}

INSTANTIATE_TEST_SUITE_P(
    Glass, ShadowRelayout,
    testing::Values(Relayout{"containerFittedAroundTheCard", {20, 20, 260, 260}, {40, 40, 180, 120},
                             {40, 40, 180, 120}, {0, 0, 180, 120}, false},
                    Relayout{"containerMovedToItsHostsEdge", {50, 50, 200, 150}, {0, 0, 200, 150},
                             {50, 140, 200, 150}, {0, 0, 200, 150}, true}),
    [](const testing::TestParamInfo<Relayout> &info) { return std::string(info.param.name); });

struct ShadowCase {
    const char *name;
    pv::GlassSpec spec;
    QSize surface;
};

class ShadowPieces : public testing::TestWithParam<ShadowCase> {};

// A large shadow is drawn from nine pieces of a small blurred image: what lands on screen must be the shadow
// blurred in one piece (a seam, a misplaced or a wrongly stretched piece shows as a difference).
TEST_P(ShadowPieces, MatchTheShadowBlurredWhole)
{
    const ShadowCase &c = GetParam();
    QWidget window;
    window.setPalette(pv::Appearance::makePalette(false));
    window.resize(c.surface + QSize(200, 200));
    auto *surface = new pv::GlassFrame(c.spec, &window);
    surface->setGeometry(QRect(QPoint(100, 80), c.surface));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto *shadow = window.findChild<pv::CardShadow *>();
    ASSERT_NE(shadow, nullptr);
    QImage drawn(shadow->size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    shadow->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    const QImage whole = pv::glass_shadow::blurred(shadow->size(), c.spec, *pv::glassShadowColor(false, true))
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int worst = 0;
    QPoint where;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const int difference = std::abs(qAlpha(drawn.pixel(x, y)) - qAlpha(whole.pixel(x, y)));
            if (difference > worst) {
                worst = difference;
                where = QPoint(x, y);
            }
        }
    EXPECT_LE(worst, 3) << "at " << where.x() << "," << where.y();
    EXPECT_GT(qAlpha(drawn.pixel(drawn.width() / 2, drawn.height() / 2)), 20) << "the middle is shadowed";
    EXPECT_EQ(qAlpha(drawn.pixel(0, 0)), 0) << "the outer corner is clear";

    // A repaint of a few small parts across the pieces' seams paints there what the whole paint did.
    const QSize size = shadow->size();
    const QRegion parts = QRegion(QRect(size.width() / 2 - 40, 0, 80, 70)) + QRect(0, size.height() / 2 - 5, 90, 10)
                          + QRect(size.width() - 70, size.height() - 70, 70, 70) + QRect(size.width() / 2, size.height() / 2, 7, 7);
    QImage partly(size, QImage::Format_ARGB32_Premultiplied);
    partly.fill(Qt::transparent);
    shadow->render(&partly, QPoint(), parts, QWidget::DrawChildren);
    int partWorst = 0;
    for (const QRect &part : parts)
        for (int y = part.top(); y <= part.bottom(); ++y)
            for (int x = part.left(); x <= part.right(); ++x)
                partWorst = std::max(partWorst, std::abs(qAlpha(partly.pixel(x, y)) - qAlpha(drawn.pixel(x, y))));
    EXPECT_EQ(partWorst, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Glass, ShadowPieces,
    testing::Values(ShadowCase{"largeCard", {pv::GlassSpec::Shape::rounded, 24, true, false}, QSize(917, 575)},
                    ShadowCase{"capsuleStrip", {pv::GlassSpec::Shape::capsule, 0, true, false}, QSize(903, 98)},
                    ShadowCase{"smallCard", {pv::GlassSpec::Shape::rounded, 12, true, false}, QSize(90, 60)}),
    [](const testing::TestParamInfo<ShadowCase> &info) { return std::string(info.param.name); });

struct FrameCase {
    const char *name;
    pv::GlassSpec spec;
    QSize size;
    bool dark;
    bool increasedContrast;
    qreal ratio;
};

class FramePieces : public testing::TestWithParam<FrameCase> {};

/// `frame` rendered on its own into a clear image at `ratio` pixels a point.
QImage rendered(QWidget &frame, qreal ratio)
{
    QImage image(frame.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    frame.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// A large frame's fill and edge are put together from small pieces: what it shows must be the glass painted
// whole (a seam, a misplaced piece or a top light stretched from the small piece shows as a difference), and
// a piece kept for one look must never show in another.
TEST_P(FramePieces, MatchTheGlassPaintedWhole)
{
    const FrameCase &c = GetParam();
    QWidget window;
    window.setPalette(pv::Appearance::makePalette(!c.dark));
    pv::env::set(&window, pv::env::increasedContrast, c.increasedContrast);
    auto *frame = new pv::GlassFrame(c.spec, &window);
    // Drawn first in the other appearance and at another size, as a card the window lays out again: what is
    // kept of that look or of that size must not show at this one (the edge's light reaches a share of the
    // whole height).
    frame->resize(c.size);
    rendered(*frame, c.ratio);
    window.setPalette(pv::Appearance::makePalette(c.dark));
    frame->resize(c.size + QSize(37, 151));
    rendered(*frame, c.ratio);
    frame->resize(c.size);
    const QImage drawn = rendered(*frame, c.ratio);

    QImage whole(c.size * c.ratio, QImage::Format_ARGB32_Premultiplied);
    whole.setDevicePixelRatio(c.ratio);
    whole.fill(Qt::transparent);
    {
        QPainter painter(&whole);
        const pv::GlassContext context = pv::GlassContext::of(frame);
        ASSERT_EQ(context.dark, c.dark);
        pv::paintGlassFill(painter, context, QRectF(frame->rect()), c.spec);
        pv::paintGlassEdge(painter, context, QRectF(frame->rect()), c.spec);
    }
    int worst = 0;
    QPoint where;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb a = drawn.pixel(x, y), b = whole.pixel(x, y);
            const int difference = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                             std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            if (difference > worst) {
                worst = difference;
                where = QPoint(x, y);
            }
        }
    EXPECT_LE(worst, 2) << "at " << where.x() << "," << where.y();
    EXPECT_GT(qAlpha(drawn.pixel(drawn.width() / 2, drawn.height() / 2)), 0) << "the middle is filled";
    EXPECT_EQ(qAlpha(drawn.pixel(0, 0)), 0) << "the outer corner is clear";
}

INSTANTIATE_TEST_SUITE_P(
    Glass, FramePieces,
    testing::Values(FrameCase{"largeCardLight", {pv::GlassSpec::Shape::rounded, 24, true, false}, QSize(916, 674), false, false, 1},
                    FrameCase{"largeOverlayDarkContrast", {pv::GlassSpec::Shape::rounded, 18, false, true}, QSize(780, 564), true, true, 1},
                    FrameCase{"capsuleStrip", {pv::GlassSpec::Shape::capsule, 0, true, false}, QSize(903, 98), false, false, 1},
                    FrameCase{"smallCard", {pv::GlassSpec::Shape::rounded, 12, true, false}, QSize(40, 30), true, false, 1},
                    FrameCase{"largeCardAtTwice", {pv::GlassSpec::Shape::rounded, 24, true, false}, QSize(600, 420), true, false, 2},
                    FrameCase{"capsuleAtAFraction", {pv::GlassSpec::Shape::capsule, 0, true, false}, QSize(500, 60), false, true, 1.5}),
    [](const testing::TestParamInfo<FrameCase> &info) { return std::string(info.param.name); });

/// A widget that fills itself with one colour the test changes, as a progress bar, a playing video or a
/// spinner repaints itself.
class LiveWidget final : public QWidget {
public:
    using QWidget::QWidget;
    QColor colour = QColor(30, 120, 220);

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), colour); }
};

// A widget that changes under a glass card, through its translucent fill and shadow, shows its new pixels
// through the card as it would with nothing kept: what lands on screen is what a fresh render of the window
// shows, for a card straight in the window and for one in a plain container.
TEST(Glass, ALiveWidgetUnderACardShowsThroughItAsItChanges)
{
    for (const bool inContainer : {false, true}) {
        SCOPED_TRACE(inContainer ? "in a container" : "in the window");
        QWidget window;
        window.setPalette(pv::Appearance::makePalette(false));
        window.resize(420, 320);
        auto *live = new LiveWidget(&window);
        live->setGeometry(40, 60, 340, 120); // under the card's top half and its shadow's sides
        QWidget *host = &window;
        if (inContainer) {
            host = new QWidget(&window);
            host->setGeometry(window.rect());
        }
        auto *card = new pv::GlassFrame(pv::GlassSpec{pv::GlassSpec::Shape::rounded, 24, true, false}, host);
        card->setGeometry(80, 40, 260, 200);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QPoint throughCard(210, 100); // inside the card, over the live widget
        ASSERT_TRUE(QTest::qWaitFor([&] { return showsItsRender(window); }, 5000));
        const QColor before = onScreen(window).pixelColor(throughCard);

        live->colour = QColor(220, 40, 30);
        live->update();
        ASSERT_TRUE(QTest::qWaitFor([&] { return onScreen(window).pixelColor(throughCard) != before; }, 5000))
            << "the card still shows the widget's old pixels";
        EXPECT_TRUE(showsItsRender(window));
        const QImage fresh = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_GT(fresh.pixelColor(throughCard).red(), fresh.pixelColor(throughCard).blue()) << "the new colour shows";
    }
}

TEST(GroupedCard, ThreeRowsGetTwoSeparatorsStarting100PixelsIn)
{
    pv::GroupedCard card;
    card.setPalette(pv::Appearance::makePalette(true));
    for (int i = 0; i < 3; ++i) {
        auto *row = new QWidget;
        row->setFixedHeight(40);
        card.addRow(row);
    }
    card.resize(400, card.sizeHint().height());
    const QList<pv::RowSeparator *> separators = card.findChildren<pv::RowSeparator *>();
    ASSERT_EQ(separators.size(), 2);
    QImage image(separators.first()->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    separators.first()->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(image.pixelColor(pv::RowSeparator::leadingInset - 1, 0).alpha(), 0);
    EXPECT_GT(image.pixelColor(pv::RowSeparator::leadingInset + 1, 0).alpha(), 0);
}

} // namespace
