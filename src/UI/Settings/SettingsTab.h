#pragma once

#include <QList>
#include <QString>

/// The tabs of the settings window, in the order they are shown.
enum class SettingsTab { general, subtitles, files, privacy, about };

namespace SettingsTabs {

const QList<SettingsTab> &allCases();
/// "General", "Tools", "Files & Tray", "Privacy", "About".
QString title(SettingsTab tab);
/// The symbol beside the title.
QString symbol(SettingsTab tab);
/// The content height of the tab: 420 for every one.
int height(SettingsTab tab);

} // namespace SettingsTabs
