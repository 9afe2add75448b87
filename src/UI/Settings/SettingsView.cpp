/*
 * Builds the settings dialog by handing each page just the dependencies it needs, then tints the
 * tab icons and selects the opening tab. Tabs and indexes are translated through
 * SettingsTabs::allCases(), for selecting, reporting and choosing icons alike. Later tab changes
 * leave through selectedTabChanged, and a palette change draws the icons again.
 */
#include "UI/Settings/SettingsView.h"

#include "UI/Settings/AboutSettingsTab.h"
#include "UI/Settings/FilesTraySettingsTab.h"
#include "UI/Settings/GeneralSettingsTab.h"
#include "UI/Settings/PrivacySettingsTab.h"
#include "UI/Settings/SubtitlesSettingsTab.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Symbols.h"
#include "Engine/NetworkPolicy.h"

#include <QEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 620;
constexpr int kSymbolSize = 14;

} // namespace

SettingsView::SettingsView(Settings &settings, pv::Desktop &desktop, SettingsEnvironment environment, SettingsTab tab,
                           QWidget *parent)
    : QDialog(parent), m_tabs(new QTabWidget(this))
{
    setObjectName(QStringLiteral("settings"));
    setWindowTitle(QStringLiteral("Settings"));
    setModal(false);
    setFixedSize(kWidth, SettingsTabs::height(tab));

    m_tabs->setObjectName(QStringLiteral("settings.tabs"));
    m_tabs->setDocumentMode(true);
    const auto add = [this](SettingsTab which, QWidget *page) {
        // A tab's text takes "&" as a keyboard mnemonic: double it to show it.
        QString title = SettingsTabs::title(which);
        // "Files & Tray" is passed on as "Files && Tray", which the tab bar draws with a single
        // ampersand.
        m_tabs->addTab(page, title.replace(u'&', QStringLiteral("&&")));
    };
    // Pages go in by allCases() order, since selectedTab(), selectTab() and tintSymbols() all pair
    // a tab with its index.
    add(SettingsTab::general, new GeneralSettingsTab(environment.resultsFolder));
    add(SettingsTab::subtitles, new SubtitlesSettingsTab(settings));
    add(SettingsTab::files, new FilesTraySettingsTab(settings, environment.fileManager, environment.loginItem,
                                                     environment.trayAvailable));
    add(SettingsTab::privacy, new PrivacySettingsTab(NetworkPolicy::disclosures()));
    add(SettingsTab::about, new AboutSettingsTab(desktop, environment.licenseFolders));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs);

    tintSymbols();
    selectTab(tab);
    // Connected after selectTab(), so choosing the opening tab emits nothing.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] { Q_EMIT selectedTabChanged(selectedTab()); });
}

SettingsTab SettingsView::selectedTab() const
{
    // With no current page the index is -1, and value() then falls back to general.
    return SettingsTabs::allCases().value(m_tabs->currentIndex(), SettingsTab::general);
}

void SettingsView::selectTab(SettingsTab tab)
{
    m_tabs->setCurrentIndex(int(SettingsTabs::allCases().indexOf(tab)));
}

void SettingsView::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // The colour is baked into the icon pixmaps, so they don't follow a new palette by themselves.
    if (event->type() == QEvent::PaletteChange)
        tintSymbols();
}

void SettingsView::tintSymbols()
{
    const QColor tint = pv::color(this, Palette::fg);
    const QList<SettingsTab> &tabs = SettingsTabs::allCases();
    for (int index = 0; index < m_tabs->count(); ++index)
        m_tabs->setTabIcon(index, pv::symbolPixmap(SettingsTabs::symbol(tabs[index]), kSymbolSize, tint, devicePixelRatioF()));
    m_tabs->setIconSize(QSize(kSymbolSize, kSymbolSize));
}
