#include "DesignSystem/Appearance.h"
#include "DesignSystem/Kit/Backdrop.h"
#include "DesignSystem/Kit/GlassFrame.h"

#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

/// A window-wide gradient that counts its paints; its colour can change, as the window's backdrop does.
class Gradient : public QWidget {
public:
    using QWidget::QWidget;
    QColor top = QColor(40, 90, 200);
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        ++paints;
        QPainter painter(this);
        draw(painter);
    }

    void draw(QPainter &painter) const
    {
        QLinearGradient gradient(0, 0, width(), height());
        gradient.setColorAt(0, top);
        gradient.setColorAt(1, QColor(230, 180, 60));
        painter.fillRect(rect(), gradient);
    }
};

/// The same gradient drawing its part of a card's backdrop itself, as the window's own backdrop does.
class LayerGradient final : public Gradient, public pv::Backdrop::Layer {
public:
    using Gradient::Gradient;
    int backdropPaints = 0;

    void paintLayer(QPainter &painter, const QRegion &) override
    {
        ++backdropPaints;
        draw(painter);
    }
};

/// Half-clear content, so what lies under the frame shows through it; it counts its paints.
class Tint final : public QWidget {
public:
    using QWidget::QWidget;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        ++paints;
        QPainter painter(this);
        painter.fillRect(rect().adjusted(20, 20, -20, -20), QColor(200, 20, 20, 90));
    }
};

/// A window whose gradient backdrop lies under a shadowed card, either placed straight in the window (the card
/// keeps what lies under it) or inside a clear scroll area (every layer paints as it is).
struct Scene {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    Gradient *backdrop = nullptr;
    pv::GlassFrame *frame = nullptr;
    Tint *content = nullptr;

    enum class Place { inWindow, inPlainWidget, scrolled };

    /// `hostFill`: the colour the widget holding the card fills itself with, if it does.
    /// `layer`: whether the gradient draws its part of a backdrop itself.
    Scene(bool dark, Place place, std::optional<QColor> hostFill = {}, bool layer = false)
    {
        const bool scrolled = place == Place::scrolled;
        window->setPalette(pv::Appearance::makePalette(dark));
        window->resize(420, 320);
        backdrop = layer ? new LayerGradient(window.get()) : new Gradient(window.get());
        backdrop->setGeometry(window->rect());
        QWidget *host = window.get();
        QPoint at(60, 40);
        if (scrolled) {
            auto *scroll = new QScrollArea(window.get());
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            scroll->viewport()->setAutoFillBackground(false);
            scroll->setGeometry(window->rect());
            host = new QWidget;
            host->resize(window->size());
            scroll->setWidget(host);
            host->setAutoFillBackground(false); // the scroll area fills what it is given
        } else if (place == Place::inPlainWidget) {
            // A plain widget between the window and the card, as the stages the cards live in are: on screen
            // it paints no background of its own.
            host = new QWidget(window.get());
            host->setGeometry(window->rect());
        }
        if (hostFill) {
            QPalette palette = host->palette();
            palette.setColor(QPalette::Window, *hostFill);
            host->setPalette(palette);
            host->setAutoFillBackground(true);
        }
        frame = new pv::GlassFrame(pv::GlassSpec{pv::GlassSpec::Shape::rounded, 24, true, false}, host);
        frame->setGeometry(QRect(at, QSize(300, 200)));
        auto *layout = new QVBoxLayout(frame);
        layout->setContentsMargins(0, 0, 0, 0);
        content = new Tint(frame);
        layout->addWidget(content);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QTest::qWait(20);
    }

    /// What the window shows now, as painted on screen (not a fresh render).
    QImage shown() const
    {
        return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
};

int worstDifference(const QImage &a, const QImage &b, QPoint *where)
{
    int worst = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int difference =
                std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
            if (difference > worst) {
                worst = difference;
                *where = QPoint(x, y);
            }
        }
    return worst;
}

/// Waits until both scenes show the same pixels on screen (a repaint lands on a later pass of the event loop);
/// `where` holds the worst pixel of the last look.
bool looksAlike(const Scene &kept, const Scene &layered, QPoint *where)
{
    return QTest::qWaitFor([&] { return worstDifference(kept.shown(), layered.shown(), where) <= 2; });
}

class Backdrop : public testing::TestWithParam<bool> {};

// The card that keeps what lies under it must show what the layers painted one by one show: the backdrop
// through its corners, its own shadow under it, its fill, its content and its edge, after every kind of change.
TEST_P(Backdrop, ACardKeepingWhatLiesUnderItShowsWhatTheLayersShow)
{
    const bool dark = GetParam();
    Scene kept(dark, Scene::Place::inWindow), layered(dark, Scene::Place::scrolled);
    ASSERT_TRUE(kept.frame->showsBackdrop());
    ASSERT_FALSE(layered.frame->showsBackdrop()) << "a scrolled card paints over the layers as they are";
    ASSERT_EQ(kept.shown().size(), layered.shown().size());
    QPoint where;
    EXPECT_TRUE(looksAlike(kept, layered, &where)) << "at " << where.x() << "," << where.y();

    // Content repainting deep inside the card leaves the backdrop alone and shows the same pixels.
    const int paints = kept.backdrop->paints;
    kept.content->update(QRect(100, 80, 40, 30));
    layered.content->update(QRect(100, 80, 40, 30));
    const int contentPaints = kept.content->paints;
    ASSERT_TRUE(QTest::qWaitFor([&] { return kept.content->paints > contentPaints; })) << "the content never repainted";
    EXPECT_EQ(kept.backdrop->paints, paints) << "the backdrop under a card repaints for the card's content";
    EXPECT_TRUE(looksAlike(kept, layered, &where)) << "at " << where.x() << "," << where.y();

    // A new backdrop look reaches the kept image once the backdrop says so.
    QImage before = layered.shown();
    for (Scene *scene : {&kept, &layered}) {
        scene->backdrop->top = QColor(20, 160, 80);
        scene->backdrop->update();
    }
    pv::Backdrop::changed();
    ASSERT_TRUE(QTest::qWaitFor([&] { return layered.shown() != before; })) << "the new look never showed";
    EXPECT_TRUE(looksAlike(kept, layered, &where)) << "stale backdrop at " << where.x() << "," << where.y();

    // So does a move of the card (its shadow follows it).
    before = layered.shown();
    kept.frame->move(80, 70);
    layered.frame->move(80, 70);
    ASSERT_TRUE(QTest::qWaitFor([&] { return layered.shown() != before; })) << "the move never showed";
    EXPECT_TRUE(looksAlike(kept, layered, &where)) << "after a move, at " << where.x() << "," << where.y();
    // And a fresh render of the window agrees with the screen (a gradient rendered into another format may
    // round one level apart).
    const QImage fresh = kept.window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_LE(worstDifference(kept.shown(), fresh, &where), 1) << "at " << where.x() << "," << where.y();
}

// The layers between the window and the card paint under it what they paint on screen: a plain widget there
// adds nothing, and the backdrop shows through the card's corners.
TEST_P(Backdrop, ACardInsideAPlainWidgetShowsTheWindowsBackdropThroughItsCorners)
{
    const bool dark = GetParam();
    Scene kept(dark, Scene::Place::inPlainWidget), layered(dark, Scene::Place::scrolled);
    ASSERT_TRUE(kept.frame->showsBackdrop());
    QPoint where;
    EXPECT_TRUE(looksAlike(kept, layered, &where)) << "at " << where.x() << "," << where.y();
}

// A widget holding a card that fills itself is seen through the card's corners, not the window under it.
TEST_P(Backdrop, ACardInsideAFilledWidgetShowsThatFillThroughItsCorners)
{
    const bool dark = GetParam();
    const QColor fill(20, 150, 90);
    Scene kept(dark, Scene::Place::inPlainWidget, fill), layered(dark, Scene::Place::scrolled, fill);
    ASSERT_TRUE(kept.frame->showsBackdrop());
    QPoint where;
    EXPECT_TRUE(looksAlike(kept, layered, &where)) << "at " << where.x() << "," << where.y();
}

// A layer that says it paints every pixel hides what lies under it: a card's backdrop starts there and draws
// nothing under it, not even the window's own background, and still shows what the screen shows.
TEST_P(Backdrop, ALayerPaintingEveryPixelHidesWhatLiesUnderIt)
{
    const bool dark = GetParam();
    Scene kept(dark, Scene::Place::inPlainWidget), layered(dark, Scene::Place::scrolled);
    for (Scene *scene : {&kept, &layered}) {
        auto *hidden = new Gradient(scene->window.get());
        hidden->top = QColor(255, 0, 255);
        hidden->setGeometry(scene->window->rect());
        hidden->lower(); // under the backdrop
        hidden->show();
        scene->backdrop->setAttribute(Qt::WA_OpaquePaintEvent);
    }
    QTest::qWait(20);
    auto *hidden = static_cast<Gradient *>(kept.window->children().first());
    ASSERT_EQ(hidden->top, QColor(255, 0, 255));

    const int hiddenPaints = hidden->paints;
    const int backdropPaints = kept.backdrop->paints;
    const QImage image = pv::Backdrop::render(*kept.frame);
    EXPECT_EQ(hidden->paints, hiddenPaints) << "a layer hidden under an opaque one was drawn";
    EXPECT_EQ(kept.backdrop->paints, backdropPaints + 1);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 255);
    QPoint where;

    kept.frame->update();
    layered.frame->update();
    EXPECT_TRUE(looksAlike(kept, layered, &where)) << "at " << where.x() << "," << where.y();
}

// A layer that draws its own part of a backdrop, rather than being rendered as a widget, shows under the card
// what it shows on screen.
TEST_P(Backdrop, ALayerDrawingItsOwnPartShowsWhatItShowsOnScreen)
{
    const bool dark = GetParam();
    Scene kept(dark, Scene::Place::inPlainWidget, {}, true), layered(dark, Scene::Place::scrolled);
    auto *layer = static_cast<LayerGradient *>(kept.backdrop);
    ASSERT_TRUE(kept.frame->showsBackdrop());
    EXPECT_GT(layer->backdropPaints, 0);
    QPoint where;
    EXPECT_TRUE(looksAlike(kept, layered, &where)) << "at " << where.x() << "," << where.y();

    const int paints = layer->paints, backdropPaints = layer->backdropPaints;
    pv::Backdrop::render(*kept.frame);
    EXPECT_EQ(layer->paints, paints) << "rendered as a widget";
    EXPECT_EQ(layer->backdropPaints, backdropPaints + 1);
}

// What a card showing a backdrop covers is its own to paint: a change under it may leave that part alone.
// Only what the card's ancestors let show of it counts, and a hidden card covers nothing.
TEST_P(Backdrop, TheUncoveredPartLeavesOutWhatTheCardsShow)
{
    Scene scene(GetParam(), Scene::Place::inPlainWidget);
    ASSERT_TRUE(scene.frame->showsBackdrop());
    const QRect card = scene.frame->geometry(); // its host fills the window
    EXPECT_EQ(pv::Backdrop::uncovered(*scene.backdrop), QRegion(scene.window->rect()) - card);
    EXPECT_EQ(pv::Backdrop::uncovered(*scene.frame), QRegion(scene.frame->rect())) << "a card does not cover itself";

    QWidget *host = scene.frame->parentWidget();
    host->setGeometry(0, 0, card.center().x(), scene.window->height());
    QTest::qWait(20);
    EXPECT_EQ(pv::Backdrop::uncovered(*scene.backdrop),
              QRegion(scene.window->rect()) - (card & host->geometry()));

    scene.frame->hide();
    EXPECT_EQ(pv::Backdrop::uncovered(*scene.backdrop), QRegion(scene.window->rect()));
}

INSTANTIATE_TEST_SUITE_P(Glass, Backdrop, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool> &info) { return info.param ? "dark" : "light"; });

} // namespace
