#include "UI/QuickActions/HUDWindowController.h"

#include "App/AppTestJobs.h"
#include "App/QuickActions/QuickActionCenter.h"
#include "DesignSystem/Kit/Button.h"
#include "Support/TestSandbox.h"
#include "Util/ThumbnailCache.h"

#include <QApplication>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace {

struct PlacementCase {
    const char *name;
    QRect available;
    QSize size;
    QPoint topLeft;
};

class HUDPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(HUDPlacementTest, SitsEightInFromTheBottomRightOfTheFreeArea)
{
    const PlacementCase &c = GetParam();
    const QRect placed = HUDWindowController::placement(c.available, c.size);
    EXPECT_EQ(placed.topLeft(), c.topLeft);
    EXPECT_EQ(placed.size(), c.size);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, HUDPlacementTest,
    ::testing::Values(PlacementCase{"primary", QRect(0, 0, 1920, 1080), QSize(400, 200), QPoint(1512, 872)},
                      // A second screen to the right, its free area cut by a panel at the top.
                      PlacementCase{"rightOfPrimary", QRect(1920, 32, 1280, 992), QSize(400, 200), QPoint(2792, 816)},
                      // A screen left of the primary one, at negative coordinates.
                      PlacementCase{"leftOfPrimary", QRect(-1440, 0, 1440, 900), QSize(300, 120), QPoint(-308, 772)}),
    [](const auto &info) { return std::string(info.param.name); });

class HUDWindowControllerTest : public TestSandbox {
protected:
    void SetUp() override
    {
        TestSandbox::SetUp();
        center = std::make_unique<QuickActionCenter>(OutputPolicy(path(QStringLiteral("out"))),
                                                     QuickActionTiming{10, 200, 200});
        center->setJobMaker([this](QuickAction, const QList<FileItem> &files) { return scriptedJobs(files, {}, gate); });
        hud = std::make_unique<HUDWindowController>(*center, thumbnails);
        hud->observe();
    }
    void TearDown() override
    {
        gate->open();
        center->cancel();
        EXPECT_TRUE(QTest::qWaitFor([this] { return center->isIdle(); }, 10'000));
        hud.reset();
        center.reset();
        thumbnails.cancelAll();
        pool.waitForDone();
        TestSandbox::TearDown();
    }

    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
    QThreadPool pool;
    ThumbnailCache thumbnails{pool};
    std::unique_ptr<QuickActionCenter> center;
    std::unique_ptr<HUDWindowController> hud;
};

// The offscreen platform activates every window it shows, whatever its hints, so whether the keyboard focus
// stays in another window is checked under X11 by the end-to-end test; here the hints that keep it there.
TEST_F(HUDWindowControllerTest, ShowsWithoutTakingFocusAtTheCornerAndCancelPutsItAway)
{
    ASSERT_TRUE(center->run(QuickAction::compressVideo, {sourceItem(QStringLiteral("clip.mov"))}));
    ASSERT_TRUE(QTest::qWaitFor([this] { return hud->isShown(); }, 5000));
    QWidget *window = hud->window();
    EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_EQ(window->windowType(), Qt::Tool);
    EXPECT_EQ(window->focusPolicy(), Qt::NoFocus);
    // Bottom-right of the screen under the pointer, 8 in.
    const QRect available = QApplication::screenAt(QCursor::pos()) ? QApplication::screenAt(QCursor::pos())->availableGeometry()
                                                                   : QApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(window->geometry().bottomRight(), available.bottomRight() - QPoint(8, 8));

    pv::Button *cancel = nullptr;
    for (pv::Button *button : window->findChildren<pv::Button *>()) {
        if (button->accessibleName() == QLatin1String("Cancel") && button->isVisible())
            cancel = button;
    }
    ASSERT_TRUE(cancel);
    cancel->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !center->activity(); }, 5000));

    // A cancel with nothing made shows no failure: the HUD goes.
    EXPECT_FALSE(center->hud() && center->hud()->phase == QuickActionHUDModel::Phase::failed);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !hud->window()->isVisible(); }, 5000));
}

} // namespace
