/*
 * Fixed lookups from a settings tab to its title, symbol name and height, plus the one list that
 * sets tab order. SettingsView uses positions in that list as tab widget indexes, in both
 * directions.
 */
#include "UI/Settings/SettingsTab.h"

namespace SettingsTabs {

const QList<SettingsTab> &allCases()
{
    // Must match the order in which SettingsView adds its pages: files is at 2 here, so its page
    // must be third.
    static const QList<SettingsTab> tabs{SettingsTab::general, SettingsTab::subtitles, SettingsTab::files,
                                         SettingsTab::privacy, SettingsTab::about};
    return tabs;
}

QString title(SettingsTab tab)
{
    switch (tab) {
    case SettingsTab::general: return QStringLiteral("General");
    case SettingsTab::subtitles: return QStringLiteral("Tools");
    case SettingsTab::files: return QStringLiteral("Files & Tray");
    case SettingsTab::privacy: return QStringLiteral("Privacy");
    case SettingsTab::about: return QStringLiteral("About");
    }
    // Reached only by a value outside the enum.
    return {};
}

QString symbol(SettingsTab tab)
{
    switch (tab) {
    case SettingsTab::general: return QStringLiteral("gearshape");
    case SettingsTab::subtitles: return QStringLiteral("square.stack.3d.up");
    case SettingsTab::files: return QStringLiteral("folder");
    case SettingsTab::privacy: return QStringLiteral("lock");
    case SettingsTab::about: return QStringLiteral("info.circle");
    }
    return {};
}

int height(SettingsTab)
{
    return 420;
}

} // namespace SettingsTabs
