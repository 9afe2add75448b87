/*
 * Shows and changes three things kept outside the tab: the file manager's entries, the tray icon
 * setting and the start at login. The constructor builds the controls, connects the signals and
 * then runs the three refresh methods, which copy the real state into the controls. Clicks go the
 * other way: they ask for a change, and for the file entries and the login start the state is then
 * read back, so the screen shows what happened and not what was asked. The callbacks passed in are
 * called without a test, so each must be set.
 */
#include "UI/Settings/FilesTraySettingsTab.h"

#include "UI/Settings/SettingsForm.h"

#include "App/Settings.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/Switch.h"
#include "DesignSystem/Kit/SymbolView.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QPushButton>
#include <QVBoxLayout>

using pv::TypeToken;

namespace {

Q_LOGGING_CATEGORY(lcSettings, "pellovane.settings")

/// A row's line: `title` leading, the switch trailing; the switch is read by the title.
QPushButton *makeButton(const QString &title, const QString &objectName, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setObjectName(objectName);
    // In a dialog, an auto-default button could be pressed by Enter while the focus is elsewhere.
    button->setAutoDefault(false);
    return button;
}

/// A plain column inside `row` for one state of a section.
QVBoxLayout *addState(QVBoxLayout *row, QWidget **holder)
{
    *holder = new QWidget(row->parentWidget());
    // No margins of its own, so either state lines up with the card's row as if it were placed
    // there directly.
    auto *column = new QVBoxLayout(*holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    row->addWidget(*holder);
    return column;
}

} // namespace

FilesTraySettingsTab::FilesTraySettingsTab(Settings &settings, FileManagerActions fileManager, pv::LoginItem loginItem,
                                           std::function<bool()> trayAvailable, QWidget *parent)
    : QWidget(parent), m_settings(settings), m_fileManager(std::move(fileManager)), m_loginItem(std::move(loginItem)),
      m_trayAvailable(std::move(trayAvailable))
{
    setObjectName(QStringLiteral("filesTraySettings"));
    auto *form = new SettingsForm(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(form);
    // Both build steps must come before the refreshes below, which use the widgets they make.
    buildFiles(form);
    buildTray(form);

    connect(&m_settings, &Settings::changed, this, [this](const QString &key) {
        // Other keys are ignored, among them the login key that refreshLogin writes.
        if (key == trayKey())
            refreshTray();
    });
    // A change made outside (a file manager's own settings) shows when the user comes back.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Only the file entries are read again here; the login start waits for the next time the
        // tab shows.
        if (state == Qt::ApplicationActive)
            refreshFiles();
    });
    refreshFiles();
    refreshTray();
    refreshLogin();
}

void FilesTraySettingsTab::buildFiles(SettingsForm *form)
{
    pv::GroupedCard *files = form->addSection(QStringLiteral("Files"));
    QVBoxLayout *row = form->addRow(files);

    QVBoxLayout *on = addState(row, &m_filesOn);
    auto *status = new QHBoxLayout;
    status->setSpacing(6);
    on->addLayout(status);
    auto *check = new pv::SymbolView(QStringLiteral("checkmark.circle.fill"), 16, Palette::ember, m_filesOn);
    check->setAccessibleName(QString()); // the words beside it say it
    status->addWidget(check);
    status->addWidget(settingsText(QStringLiteral("Files actions are on"), TypeToken::bodyEmphasis,
                                   QStringLiteral("filesTraySettings.filesOn"), m_filesOn));
    status->addStretch();
    on->addWidget(settingsNote(QStringLiteral("Right-click any video, image or PDF in Files and choose Pellovane."),
                               QStringLiteral("filesTraySettings.filesOnNote"), m_filesOn));
    // Stays enabled even without a supported file manager, so entries that are already there can
    // still be taken out.
    m_remove = makeButton(QStringLiteral("Remove"), QStringLiteral("filesTraySettings.remove"), m_filesOn);
    on->addWidget(m_remove, 0, Qt::AlignLeft);

    // Shares one row with the "on" state. Both are built up front and refreshFiles shows exactly
    // one of them.
    QVBoxLayout *off = addState(row, &m_filesOff);
    off->addWidget(settingsText(QStringLiteral("Turn on Files actions"), TypeToken::bodyEmphasis,
                                QStringLiteral("filesTraySettings.filesOff"), m_filesOff));
    off->addWidget(settingsNote(QStringLiteral("Add Pellovane to the Files right-click menu to compress, convert and "
                                               "add subtitles without opening the app."),
                                QStringLiteral("filesTraySettings.filesOffNote"), m_filesOff));
    m_install = makeButton(QStringLiteral("Install"), QStringLiteral("filesTraySettings.install"), m_filesOff);
    off->addWidget(m_install, 0, Qt::AlignLeft);

    connect(m_install, &QPushButton::clicked, this, [this] {
        if (!m_fileManager.install())
            qCWarning(lcSettings) << "The Files actions were not installed.";
        // Runs after a failure too: the section then shows the state that is really there, and the
        // failure itself goes only to the log.
        refreshFiles();
    });
    connect(m_remove, &QPushButton::clicked, this, [this] {
        if (!m_fileManager.remove())
            qCWarning(lcSettings) << "The Files actions were not removed.";
        refreshFiles();
    });
}

void FilesTraySettingsTab::buildTray(SettingsForm *form)
{
    pv::GroupedCard *tray = form->addSection(QStringLiteral("Tray"));
    QVBoxLayout *iconRow = form->addRow(tray);
    m_tray = pv::formToggle(iconRow, QStringLiteral("Show the tray icon"), QStringLiteral("filesTraySettings.trayIcon"));
    m_noTray = settingsNote(QStringLiteral("This desktop shows no tray icons."), QStringLiteral("filesTraySettings.noTray"),
                            iconRow->parentWidget());
    // Sits in the same row as the switch; refreshTray hides it when the desktop does show tray
    // icons.
    iconRow->addWidget(m_noTray);
    m_login = pv::formToggle(form->addRow(tray), QStringLiteral("Launch Pellovane at login"),
                        QStringLiteral("filesTraySettings.login"));
    QVBoxLayout *noteRow = form->addRow(tray);
    noteRow->addWidget(settingsNote(QStringLiteral("The tray icon gives you a drop zone and your most-used tools from "
                                                   "anywhere."),
                                    QStringLiteral("filesTraySettings.trayNote"), noteRow->parentWidget()));

    // Only stores the choice. The switch is set again when the settings report the key as changed.
    connect(m_tray, &pv::Switch::clicked, this, [this](bool on) { m_settings.setValue(trayKey(), on); });
    connect(m_login, &pv::Switch::clicked, this, &FilesTraySettingsTab::changeLogin);
}

void FilesTraySettingsTab::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Any of the three may have changed while the tab was hidden, so all are read again.
    refreshFiles();
    refreshTray();
    refreshLogin();
}

void FilesTraySettingsTab::refreshFiles()
{
    const bool on = m_fileManager.isEnabled();
    m_filesOn->setVisible(on);
    m_filesOff->setVisible(!on);
    // Matters only in the "off" state, where the button is visible.
    m_install->setEnabled(m_fileManager.isSupported());
}

void FilesTraySettingsTab::refreshTray()
{
    // Counts as on until the user has chosen, since a missing key reads as true.
    m_tray->setChecked(m_settings.value(trayKey(), true).toBool());
    m_noTray->setVisible(!m_trayAvailable());
}

void FilesTraySettingsTab::refreshLogin()
{
    // The stored wish follows what is really there: a start the user removed by hand shows as off.
    const bool on = m_loginItem.isEnabled();
    m_login->setChecked(on);
    m_settings.setValue(loginKey(), on);
}

void FilesTraySettingsTab::changeLogin(bool on)
{
    if (!m_loginItem.set(on))
        qCWarning(lcSettings) << "The start at login could not be turned" << (on ? "on" : "off");
    // Read back whether or not the change worked. If turning it on fails and no login start
    // exists, the switch returns to off and false is stored.
    refreshLogin();
}
