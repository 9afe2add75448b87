/*
 * Checks how a window's frame is clamped to an area, saved as text in settings and restored. A
 * table feeds the rectangle arithmetic with a fixed area, so those cases need no window. The
 * fixture tests then join a real QMainWindow to an ini file in the sandbox. There the order
 * matters: the oversized frame is written, clamped in the settings, restored by a keeper and shown
 * before anything is measured.
 */
#include "UI/Shell/WindowFrameKeeper.h"

#include "App/WindowFrameSanitizer.h"
#include "Support/TestSandbox.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct ClampCase {
    // Becomes the last part of the test's name, so it must be unique and hold nothing but letters,
    // digits or underscores.
    const char *name;
    QRect frame;
    QRect expected;
};

// The top edge is at 25 rather than 0, so clamping to the origin would fail the vertical cases.
// The far edges are 1440 and 25 + 875 = 900.
const QRect available(0, 25, 1440, 875);

class WindowFrameClampTable : public ::testing::TestWithParam<ClampCase> {};

TEST_P(WindowFrameClampTable, ShrinksToTheAreaAndMovesBackInside)
{
    EXPECT_EQ(WindowFrameKeeper::clampedFrame(GetParam().frame, available), GetParam().expected);
}

// A frame that fits keeps its size and moves just far enough: over the right, 1000 + 800 passes
// 1440, so x becomes 1440 - 800 = 640; over the bottom, y becomes 900 - 600 = 300. The frame that
// is too large shrinks first, which leaves the area itself as the one place it fits.
INSTANTIATE_TEST_SUITE_P(
    Frames, WindowFrameClampTable,
    ::testing::Values(ClampCase{"Inside", QRect(100, 100, 800, 600), QRect(100, 100, 800, 600)},
                      ClampCase{"TooLarge", QRect(-50, -50, 3000, 2000), QRect(0, 25, 1440, 875)},
                      ClampCase{"OverTheRight", QRect(1000, 100, 800, 600), QRect(640, 100, 800, 600)},
                      ClampCase{"OverTheLeft", QRect(-300, 100, 800, 600), QRect(0, 100, 800, 600)},
                      ClampCase{"OverTheTop", QRect(100, 0, 800, 600), QRect(100, 25, 800, 600)},
                      ClampCase{"OverTheBottom", QRect(100, 500, 800, 600), QRect(100, 300, 800, 600)}),
    [](const auto &info) { return std::string(info.param.name); });

class WindowFrameKeeperTest : public TestSandbox {};

TEST_F(WindowFrameKeeperTest, RestoresAnOversizedSavedFrameClampedIntoTheScreen)
{
    QSettings settings(path("settings.ini"), QSettings::IniFormat);
    const QString key = WindowFrameSanitizer::mainFrameKey;
    settings.setValue(key, QStringLiteral("0 0 3000 2000 0 0 3000 2000"));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    WindowFrameSanitizer::clampSavedFrames(settings, screen);

    QMainWindow window;
    WindowFrameKeeper keeper(&window, settings, key);
    keeper.restore();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // The cap leaves room for the decorations the window manager adds.
    const QSize decorations = window.frameGeometry().size() - window.geometry().size();
    // Raising to the minimum comes last, so on a small screen the minimum size wins over the space
    // available.
    const QSize allowed = (screen.size() - decorations).expandedTo(WindowFrameKeeper::minimumSize);
    EXPECT_EQ(window.minimumSize(), QSize(960, 640));
    EXPECT_EQ(window.maximumSize(), allowed);
    EXPECT_LT(window.width(), 3000);
    EXPECT_LE(window.width(), allowed.width());
    EXPECT_LE(window.height(), allowed.height());
    EXPECT_TRUE(screen.contains(window.frameGeometry().topLeft()));

    // Hiding remembers the frame; a window restored from it comes back the same.
    window.hide();
    // The stored frame is compared with geometry(), which leaves out the decorations, not with
    // frameGeometry().
    const std::optional<QRect> saved = WindowFrameSanitizer::decode(settings.value(key).toString());
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, window.geometry());
    QMainWindow again;
    WindowFrameKeeper restorer(&again, settings, key);
    restorer.restore();
    EXPECT_EQ(again.geometry(), window.geometry());
}

TEST_F(WindowFrameKeeperTest, KeepsTheMinimumSize)
{
    QSettings settings(path("settings.ini"), QSettings::IniFormat);
    QMainWindow window;
    WindowFrameKeeper keeper(&window, settings, WindowFrameSanitizer::mainFrameKey);
    // No restore() here: constructing the keeper is enough to set the minimum, and Qt raises the
    // 300 × 200 request to it.
    window.resize(300, 200);
    EXPECT_EQ(window.size(), QSize(960, 640));
}

} // namespace
