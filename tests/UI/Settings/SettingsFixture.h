#pragma once

#include "UI/Shell/MainWindowFixture.h"

#include "UI/Settings/SettingsEnvironment.h"
#include "UI/Settings/SettingsView.h"
#include "UI/Settings/SettingsWindow.h"
#include "UI/Shell/PellovaneCommands.h"

#include "App/Acknowledgements.h"
#include "DesignSystem/Kit/Animator.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <memory>

/// The file manager's entries as a test sets them: installing turns them on when a file manager is there.
struct StubFileManager {
    bool enabled = false;
    bool supported = true;
    int installs = 0;
    int removals = 0;

    FileManagerActions actions()
    {
        return {[this] { return enabled; }, [this] { return supported; },
                [this] {
                    ++installs;
                    enabled = supported;
                    return supported;
                },
                [this] {
                    ++removals;
                    enabled = false;
                    return true;
                }};
    }
};

/// The main window over a real model with its menus, and the settings window it opens with Ctrl+, over
/// stubs of the desktop's parts, all in the test's folder.
class SettingsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        pv::Animator::setInstant(true);
        new PellovaneCommands(*model, *window, [this] { settingsWindow->show(); });
        rebuild();
    }
    /// A new settings window over the fixture's present environment.
    void rebuild() { settingsWindow = std::make_unique<SettingsWindow>(*settings, desktop, environment()); }
    void TearDown() override
    {
        settingsWindow.reset();
        MainWindowTest::TearDown();
    }

    SettingsEnvironment environment()
    {
        return {resultsFolder, fileManager.actions(), pv::LoginItem(autostartFolder(), program), [this] { return trayShown; },
                Acknowledgements::licenseFolders()};
    }
    QString autostartFolder() const { return path(QStringLiteral("config/autostart")); }

    /// Presses Ctrl+, in the shown, active main window.
    void pressSettingsKey()
    {
        if (!window->isActiveWindow()) {
            window->show();
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        }
        QTest::keyClick(window.get(), Qt::Key_Comma, Qt::ControlModifier);
    }
    /// The settings window, opened on `tab`.
    SettingsView *open(SettingsTab tab)
    {
        settingsWindow->show(tab);
        return settingsWindow->view();
    }
    QList<SettingsView *> openViews() const
    {
        QList<SettingsView *> views;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *view = qobject_cast<SettingsView *>(widget); view && view->isVisible())
                views.append(view);
        }
        return views;
    }
    template <class T = QWidget>
    T *part(const QString &name) const
    {
        SettingsView *view = settingsWindow->view();
        T *found = view ? view->findChild<T *>(name) : nullptr;
        if (!found)
            ADD_FAILURE() << "no " << name.toStdString();
        return found;
    }
    void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center()); }

    StubFileManager fileManager;
    QString resultsFolder = QStringLiteral("/home/someone/Downloads/Pellovane");
    QString program = QStringLiteral("/opt/Pellovane $beta/bin/pellovane");
    bool trayShown = true;
    std::unique_ptr<SettingsWindow> settingsWindow;
};
