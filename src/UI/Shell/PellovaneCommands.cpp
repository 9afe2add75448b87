/*
 * Builds the main window's menus once, in the constructor, and afterwards changes only three kept
 * actions: the sidebar toggle, Home and the update check. A trigger goes from an action to the
 * model, the updater, the settings callback or the application. Changes come back as signals to
 * the refresh methods, which read the current state again instead of taking it from the signal.
 * Those methods use the action pointers unchecked, so all three actions must exist before the
 * first refresh.
 */
#include "UI/Shell/PellovaneCommands.h"

#include "App/AppModel.h"
#include "Model/ToolCategory.h"
#include "App/Updater.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

PellovaneCommands::PellovaneCommands(AppModel &model, QMainWindow &window, std::function<void()> showSettings)
    : QObject(&window), m_model(model), m_updater(model.updater()), m_showSettings(std::move(showSettings))
{
    QMenuBar *bar = window.menuBar();

    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    QAction *addFiles = addAction(window, file, QStringLiteral("Add Files…"), QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(addFiles, &QAction::triggered, this, [this] { m_model.presentOpenPanel(); });
    file->addSeparator();
    QAction *settings = addAction(window, file, QStringLiteral("Settings…"), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    // On macOS, Qt uses the role to move the item into the application menu; elsewhere it stays
    // under File.
    settings->setMenuRole(QAction::PreferencesRole);
    connect(settings, &QAction::triggered, this, [this] {
        if (m_showSettings)
            m_showSettings();
    });
    file->addSeparator();
    QAction *quit = addAction(window, file, QStringLiteral("Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setMenuRole(QAction::QuitRole);
    connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit);

    QMenu *view = bar->addMenu(QStringLiteral("&View"));
    // The title is empty only until `refreshSidebarTitle` runs at the end of the constructor.
    m_sidebar = addAction(window, view, QString(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    connect(m_sidebar, &QAction::triggered, this, [this] { m_model.toggleSidebar(); });
    QAction *search = addAction(window, view, QStringLiteral("Search Tools…"), QKeySequence(Qt::CTRL | Qt::Key_K));
    connect(search, &QAction::triggered, this, [this] { m_model.showSearch(); });
    m_home = addAction(window, view, QStringLiteral("Home"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H));
    connect(m_home, &QAction::triggered, this, [this] { m_model.goHome(); });
    view->addSeparator();
    for (const ToolCategory category : ToolCategories::allCases()) {
        // Qt's digit keys have consecutive codes, so index 1 gives Key_1 and the shortcut Ctrl+1.
        // The sum is a digit key only for indexes 0 to 9.
        const auto digit = Qt::Key(Qt::Key_0 + ToolCategories::keyboardIndex(category));
        QAction *go = addAction(window, view, QStringLiteral("Go to ") + ToolCategories::displayName(category),
                                QKeySequence(Qt::CTRL | digit));
        // `category` is captured by value because the loop variable is gone when the item is
        // triggered.
        connect(go, &QAction::triggered, this, [this, category] { m_model.jump(category); });
    }
    view->addSeparator();

    QMenu *help = bar->addMenu(QStringLiteral("&Help"));
    m_checkForUpdates = addAction(window, help, QStringLiteral("Check for Updates…"), QKeySequence());
    // Without an updater the item stays in the menu unconnected, and `refreshUpdateCheck` keeps it
    // disabled.
    if (m_updater) {
        connect(m_checkForUpdates, &QAction::triggered, m_updater, &Updater::checkForUpdates);
        connect(m_updater, &Updater::canCheckForUpdatesChanged, this, &PellovaneCommands::refreshUpdateCheck);
    }

    connect(&m_model, &AppModel::sidebarVisibleChanged, this, &PellovaneCommands::refreshSidebarTitle);
    connect(&m_model, &AppModel::selectedToolIDChanged, this, &PellovaneCommands::refreshHome);
    // The signals report later changes only, so the starting titles and enabled states are set
    // here.
    refreshSidebarTitle();
    refreshHome();
    refreshUpdateCheck();
}

QAction *PellovaneCommands::addAction(QMainWindow &window, QMenu *menu, const QString &title,
                                      const QKeySequence &shortcut)
{
    // The menu owns the action; adding it to the window below shares the same object and passes no
    // ownership.
    auto *action = new QAction(title, menu);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    menu->addAction(action);
    // Also on the window itself: a desktop that shows the menus in its own bar hides ours, and the shortcuts
    // of actions that live only in a hidden bar would not fire.
    window.addAction(action);
    return action;
}

void PellovaneCommands::refreshSidebarTitle()
{
    m_sidebar->setText(m_model.sidebarVisible() ? QStringLiteral("Hide Sidebar") : QStringLiteral("Show Sidebar"));
}

void PellovaneCommands::refreshHome()
{
    m_home->setEnabled(m_model.isInTool());
}

void PellovaneCommands::refreshUpdateCheck()
{
    m_checkForUpdates->setEnabled(m_updater && m_updater->canCheckForUpdates());
}
