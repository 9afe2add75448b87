// A text in front of a backdrop stays readable over what the backdrop shows under it, seen through the
// surfaces in between, and keeps its own colour wherever that reads already.

#include "DesignSystem/Appearance.h"
#include "DesignSystem/Backdrop.h"
#include "DesignSystem/Colors.h"
#include "DesignSystem/Contrast.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Surface.h"
#include "DesignSystem/Tokens/Palette.h"

#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <memory>

namespace {

/// A backdrop of one colour.
class PlainBackdrop final : public pv::Backdrop {
public:
    explicit PlainBackdrop(QColor colour, QWidget *parent) : pv::Backdrop(parent), m_colour(colour) {}
    std::optional<pv::ColorRange> colorsIn(const QRect &) const override { return pv::ColorRange{m_colour, m_colour}; }

private:
    QColor m_colour;
};

/// A card that notes the fill it paints.
class Card final : public QWidget {
public:
    Card(QColor fill, QWidget *parent) : QWidget(parent), m_fill(fill) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QPainterPath path;
        path.addRect(QRectF(rect()));
        pv::surface::fill(painter, this, path, m_fill);
    }

private:
    QColor m_fill;
};

class Readable : public ::testing::Test {
protected:
    /// A window in `dark` or light, with a backdrop of `backdrop` behind a card of `fill` that holds a
    /// secondary text; painted once, as the screen would be.
    void build(bool dark, std::optional<QColor> backdrop, QColor fill = Qt::transparent)
    {
        window = std::make_unique<QWidget>();
        window->setPalette(pv::Appearance::makePalette(dark));
        window->resize(300, 200);
        if (backdrop)
            new PlainBackdrop(*backdrop, window.get());
        card = new Card(fill, window.get());
        card->setGeometry(20, 20, 260, 160);
        label = new pv::Label(QStringLiteral("Add captions, made on your computer."), pv::TypeToken::secondary, card);
        label->setGeometry(10, 10, 240, 20);
        window->grab();
    }

    /// The contrast the label's text keeps with `under`.
    double shownContrast(const QColor &under) const
    {
        return pv::contrast::ratio(pv::contrast::over(label->effectiveColor(), under), under);
    }

    std::unique_ptr<QWidget> window;
    Card *card = nullptr;
    pv::Label *label = nullptr;
};

TEST_F(Readable, KeepsItsOwnColourAwayFromABackdropAndWhereItReadsAlready)
{
    build(true, std::nullopt);
    EXPECT_EQ(label->effectiveColor(), Palette::secondaryLabel.dark);
    build(true, QColor(28, 29, 32)); // the dark appearance's own wall
    EXPECT_EQ(label->effectiveColor(), Palette::secondaryLabel.dark);
}

TEST_F(Readable, MixesTowardTheForegroundOverAHarshBackdrop)
{
    build(true, QColor(120, 110, 20));
    EXPECT_NE(label->effectiveColor(), Palette::secondaryLabel.dark);
    EXPECT_GE(shownContrast(QColor(120, 110, 20)), 4.5);
    build(false, QColor(150, 150, 150));
    EXPECT_NE(label->effectiveColor(), Palette::secondaryLabel.light);
    EXPECT_GE(shownContrast(QColor(150, 150, 150)), 4.5);
}

TEST_F(Readable, SeesTheBackdropThroughTheSurfacesInFrontOfIt)
{
    // Over the same bright backdrop, a dense dark card lets the light text keep its colour...
    build(true, QColor(120, 110, 20), pv::hex(0x1C1E21, 0.9));
    EXPECT_EQ(label->effectiveColor(), Palette::secondaryLabel.dark);
    // ...and a translucent one helps, so it mixes less than with no card at all.
    build(true, QColor(120, 110, 20), pv::hex(0x1C1E21, 0.44));
    const QColor onGlass = label->effectiveColor();
    const QColor throughGlass = pv::contrast::over(pv::hex(0x1C1E21, 0.44), QColor(120, 110, 20));
    EXPECT_GE(shownContrast(throughGlass), 4.5);
    build(true, QColor(120, 110, 20));
    EXPECT_GT(label->effectiveColor().alphaF(), onGlass.alphaF());
}

TEST_F(Readable, LeavesATextOnAFaceOfItsOwnAlone)
{
    // A dark text in the dark appearance sits on a light face of its own (a white button).
    build(true, QColor(120, 110, 20));
    label->setColor(pv::Dyn{Palette::selFg, Palette::selFg});
    EXPECT_EQ(label->effectiveColor(), Palette::selFg);
}

TEST(Backdrop, IsFoundBehindTheWidgetsInFrontOfItOnlyWhileItLives)
{
    QWidget window;
    auto *content = new QWidget(&window);
    auto *text = new QWidget(content);
    auto *backdrop = new PlainBackdrop(Qt::black, &window);
    auto *inside = new QWidget(backdrop);
    EXPECT_EQ(pv::Backdrop::behind(text), backdrop);
    EXPECT_EQ(pv::Backdrop::behind(inside), nullptr) << "nothing lies behind the backdrop's own children";
    delete backdrop;
    EXPECT_EQ(pv::Backdrop::behind(text), nullptr);
    auto *moved = new PlainBackdrop(Qt::black, nullptr);
    moved->setParent(content);
    EXPECT_EQ(pv::Backdrop::behind(text), moved);
    EXPECT_EQ(pv::Backdrop::behind(content), nullptr);
}

} // namespace
