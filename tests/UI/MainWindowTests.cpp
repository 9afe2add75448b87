/*
 * Opens the main window on screen and checks its title and its default size, against the class's
 * constants and as plain numbers, then closes it.
 */
#include "UI/Shell/MainWindow.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(MainWindow, OpensTitledAtItsDefaultSizeAndCloses)
{
    MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Pellovane"));
    EXPECT_EQ(window.size(), QSize(MainWindow::defaultWidth, MainWindow::defaultHeight));
    EXPECT_EQ(window.size(), QSize(1240, 780));
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
}

} // namespace
