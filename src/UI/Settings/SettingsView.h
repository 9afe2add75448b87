#pragma once

#include "UI/Settings/SettingsEnvironment.h"
#include "UI/Settings/SettingsTab.h"

#include <QDialog>

class QTabWidget;
class Settings;

namespace pv {
class Desktop;
}

/// The settings window: a non-modal dialog, 620 by 420, titled "Settings", with the five tabs General, Tools,
/// Files & Tray, Privacy and About. It opens on the tab it is given and reports every change of tab, so
/// whoever shows it can reopen it there. Escape closes it. GUI thread; `settings` and `desktop` must outlive
/// it.
class SettingsView final : public QDialog {
    Q_OBJECT

public:
    SettingsView(Settings &settings, pv::Desktop &desktop, SettingsEnvironment environment, SettingsTab tab,
                 QWidget *parent = nullptr);

    SettingsTab selectedTab() const;
    void selectTab(SettingsTab tab);
    QTabWidget *tabs() const { return m_tabs; }

Q_SIGNALS:
    void selectedTabChanged(SettingsTab tab);

protected:
    void changeEvent(QEvent *event) override;

private:
    void tintSymbols();

    QTabWidget *m_tabs;
};
