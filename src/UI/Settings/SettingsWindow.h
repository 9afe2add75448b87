#pragma once

#include "UI/Settings/SettingsEnvironment.h"
#include "UI/Settings/SettingsTab.h"

#include <QObject>
#include <QPointer>

#include <optional>

class Settings;
class SettingsView;

namespace pv {
class Desktop;
}

/// The one settings window of the run and the tab it shows. Showing it again raises the open window rather
/// than making a second; closing it deletes it, and the next one opens on the tab last shown (General at
/// first). GUI thread; `settings` and `desktop` must outlive it.
class SettingsWindow final : public QObject {
    Q_OBJECT

public:
    SettingsWindow(Settings &settings, pv::Desktop &desktop, SettingsEnvironment environment,
                   QObject *parent = nullptr);
    ~SettingsWindow() override;

    /// Shows the window on `tab`, or on the tab last shown.
    void show(std::optional<SettingsTab> tab = std::nullopt);
    /// The open window, or null.
    SettingsView *view() const;
    SettingsTab selectedTab() const { return m_tab; }

private:
    Settings &m_settings;
    pv::Desktop &m_desktop;
    SettingsEnvironment m_environment;
    SettingsTab m_tab = SettingsTab::general;
    QPointer<SettingsView> m_view;
};
