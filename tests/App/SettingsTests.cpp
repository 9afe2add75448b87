/*
 * Checks that a settings object signals a write when it changes the stored value and stays silent
 * when it does not, and that a second object over the same file reads back what the first one
 * wrote.
 */
#include "App/Settings.h"

#include "Support/TestSandbox.h"

#include <QSignalSpy>

namespace {

class SettingsTest : public TestSandbox {};

TEST_F(SettingsTest, AnnouncesOnlyWritesThatChangeSomething)
{
    Settings settings(path(QStringLiteral("settings.ini")));
    QSignalSpy changed(&settings, &Settings::changed);
    settings.setValue(QStringLiteral("FinderTipShown"), false);
    settings.setValue(QStringLiteral("FinderTipShown"), false);
    settings.setValue(QStringLiteral("FinderTipShown"), true);
    settings.recordToolUse(QStringLiteral("video.trim"));
    settings.recordToolUse(QStringLiteral("video.trim"));
    // Five writes give four signals: the repeated false is silent, while the two recorded uses
    // move the count to 1 and then to 2.
    ASSERT_EQ(changed.size(), 4);
    EXPECT_EQ(changed.at(0).at(0).toString(), QStringLiteral("FinderTipShown"));
    EXPECT_EQ(changed.at(3).at(0).toString(), QStringLiteral("ToolUsageCounts"));
    EXPECT_EQ(settings.toolUsageCounts().value(QStringLiteral("video.trim")), 2);

    // Another object over the same file sees what was written.
    settings.store().sync();
    Settings again(path(QStringLiteral("settings.ini")));
    EXPECT_TRUE(again.value(QStringLiteral("FinderTipShown")).toBool());
    EXPECT_EQ(again.toolUsageCounts().value(QStringLiteral("video.trim")), 2);
}

} // namespace
