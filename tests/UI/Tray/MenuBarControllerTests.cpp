/*
 * Runs a `MenuBarController` on the fixture's model and settings, and checks the icon's visibility
 * setting, file drops on the popover, and its opening and closing. A test calls `make()` first,
 * then opens the popover if it needs one. Drops are sent as synthetic drag events, and their
 * outcome is read from the model.
 */
#include "App/QuickActions/QuickActionCenter.h"
#include "UI/Tray/MenuBarController.h"
#include "UI/Tray/MenuBarPopover.h"
#include "UI/Tray/PopoverDropArea.h"

#include "App/AppModelFixture.h"
#include "Util/ThumbnailCache.h"

#include <QMimeData>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace {

class MenuBarControllerTest : public AppModelTest {
protected:
    // The order matters: the controller goes first, as it holds a pointer to `thumbnails` and was
    // built on the fixture's model and settings. Then pending thumbnails are cancelled and running
    // jobs awaited, before the base class cleans up.
    void TearDown() override
    {
        controller.reset();
        thumbnails.cancelAll();
        pool.waitForDone();
        AppModelTest::TearDown();
    }
    // Stands in an empty tool list and a callback that does nothing for the real services. A
    // second call would replace the first controller.
    MenuBarController &make()
    {
        controller = std::make_unique<MenuBarController>(
            *model, *settings, MenuBarController::Services{&thumbnails, [](int) { return QList<Tool>(); }, [] {}});
        controller->install();
        return *controller;
    }
    /// Drops `urls` on the popover's drop area, as a drag from a file manager would.
    void dropOnPopover(const QList<QUrl> &urls)
    {
        PopoverDropArea *area = controller->popover()->dropArea();
        QMimeData data;
        data.setUrls(urls);
        const QPoint middle = area->rect().center();
        // `sendEvent` returns after delivery, so `data` on the stack outlives both events. The
        // enter event comes first, as in a real drag.
        QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &enter);
        QDropEvent drop(QPointF(middle), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &drop);
    }

    // Declared in order of dependence, so that destruction, which runs backwards, ends with the
    // pool.
    QThreadPool pool;
    ThumbnailCache thumbnails{pool};
    std::unique_ptr<MenuBarController> controller;
};

TEST_F(MenuBarControllerTest, TheSettingShowsOrHidesTheIconAndNoTrayShowsNothing)
{
    MenuBarController &tray = make();
    ASSERT_TRUE(tray.icon());
    EXPECT_TRUE(tray.icon()->isVisible());
    // Without a tray on this desktop (the offscreen platform has none) the icon is not shown anywhere.
    EXPECT_EQ(tray.isIconShown(), QSystemTrayIcon::isSystemTrayAvailable());

    // One signal is expected even where there is no tray and `isIconShown()` was false already.
    QSignalSpy changed(&tray, &MenuBarController::iconShownChanged);
    settings->setValue(MenuBarController::visibleKey(), false);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_FALSE(tray.icon()->isVisible());
    EXPECT_FALSE(tray.isIconShown());
}

TEST_F(MenuBarControllerTest, OnlyLocalFilesDroppedOnThePopoverReachTheModel)
{
    make();
    controller->togglePopover();
    ASSERT_TRUE(controller->popoverWindow() && controller->popoverWindow()->isVisible());
    const QUrl pdfA = pdf(QStringLiteral("a.pdf"));
    const QUrl pdfB = pdf(QStringLiteral("b.pdf"));

    dropOnPopover({QUrl(QStringLiteral("http://example.com/a.pdf"))});
    dropOnPopover({QUrl::fromLocalFile(path(QStringLiteral("missing.pdf")))});
    EXPECT_FALSE(model->menuBarDrop());
    EXPECT_TRUE(model->quickActions()->isIdle());
    EXPECT_TRUE(model->files().isEmpty());

    // The remote address is dropped from the mixed list without spoiling the rest: two of three
    // remain, in their order.
    dropOnPopover({QUrl(QStringLiteral("http://example.com/c.pdf")), pdfA, pdfB});
    ASSERT_TRUE(model->menuBarDrop());
    ASSERT_EQ(model->menuBarDrop()->files.size(), 2);
    EXPECT_EQ(model->menuBarDrop()->files.first().url, pdfA);
}

TEST_F(MenuBarControllerTest, EscapeClosesThePopoverAndAClickOnTheIconTogglesIt)
{
    make();
    controller->togglePopover();
    // This pointer is used through all the toggles, so closing must hide the window and not delete
    // it.
    QWidget *window = controller->popoverWindow();
    ASSERT_TRUE(window && window->isVisible());
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    controller->togglePopover();
    EXPECT_TRUE(window->isVisible());
    controller->togglePopover();
    EXPECT_FALSE(window->isVisible());
}

} // namespace
