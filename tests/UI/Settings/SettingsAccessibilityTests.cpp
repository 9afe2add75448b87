/*
 * Checks what a screen reader and the Tab key meet in the settings window. One test walks the tree
 * of accessible elements, gathers the names and toggle states into a Spoken, and looks for the
 * expected texts tab by tab. The other presses Tab from the tab bar until focus comes back to it,
 * and compares the object names passed on the way. Both read the tab that is showing, so a tab has
 * to be selected before its walk.
 */
#include "SettingsFixture.h"

#include "UI/Settings/AcknowledgementsView.h"

#include <QAccessible>
#include <QPushButton>
#include <QSet>

namespace {

/// The names screen readers are given for the visible parts of `object`'s window, and the names of the
/// checkable ones with their state.
struct Spoken {
    QSet<QString> names;
    QHash<QString, bool> toggles;
};

void collect(QAccessibleInterface *node, Spoken &spoken, int depth = 0)
{
    // An invisible element ends the walk for its whole subtree, which keeps the pages of
    // unselected tabs out of the result. A child() that returns null stops here too, and the depth
    // limit bounds the recursion if the tree should loop.
    if (!node || depth > 40 || node->state().invisible)
        return;
    const QString name = node->text(QAccessible::Name);
    if (!name.isEmpty())
        spoken.names.insert(name);
    // Keyed by name, so of two checkable elements with the same name the one visited later wins.
    if (node->state().checkable)
        spoken.toggles.insert(name, node->state().checked);
    // childCount() is asked again on each pass, so the loop still ends properly if the list
    // shrinks during the walk.
    for (int index = 0; index < node->childCount(); ++index)
        collect(node->child(index), spoken, depth + 1);
}

Spoken spokenIn(QWidget *window)
{
    Spoken spoken;
    collect(QAccessible::queryAccessibleInterface(window), spoken);
    return spoken;
}

class SettingsAccessibilityTest : public SettingsTest {
protected:
    void expectSpoken(SettingsTab tab, const QStringList &names)
    {
        settingsWindow->view()->selectTab(tab);
        const Spoken spoken = spokenIn(settingsWindow->view());
        // Tests for presence only: further names on the tab do not fail it, and each missing one
        // is reported with its tab.
        for (const QString &name : names)
            EXPECT_TRUE(spoken.names.contains(name)) << SettingsTabs::title(tab).toStdString() << ": " << name.toStdString();
    }
    /// The widgets Tab visits, by name, from the tab bar round to it again.
    QStringList tabOrder()
    {
        SettingsView *view = settingsWindow->view();
        view->tabs()->tabBar()->setFocus(Qt::TabFocusReason);
        QStringList visited;
        // The limit ends the loop if focus gets stuck and never returns to the tab bar; the list
        // then holds 100 names and fails the comparison.
        for (int step = 0; step < 100; ++step) {
            // The key goes to whichever widget has focus now. focusWidget() is null while the
            // application has no active window, so callers wait for activation first.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *focused = QApplication::focusWidget();
            if (!focused || focused == view->tabs()->tabBar())
                break;
            visited << focused->objectName();
        }
        return visited;
    }
};

TEST_F(SettingsAccessibilityTest, EveryTabToggleButtonAndTextIsNamed)
{
    SettingsView *view = open(SettingsTab::general);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    // A single ampersand is expected here, although the tab's own text is "Files && Tray": the
    // doubled one is only the escape for a mnemonic.
    const QStringList tabs{"General", "Tools", "Files & Tray", "Privacy", "About"};
    expectSpoken(SettingsTab::general,
                 tabs + QStringList{"Output", "Save results to", resultsFolder,
                                    "Originals are never changed. Results go here in a dated folder."});
    expectSpoken(SettingsTab::subtitles,
                 {"Engine", "Offline model", "Model",
                  "Subtitles are made entirely on your computer, by the system's speech engine when its model is "
                  "installed, otherwise by a bundled offline engine with a model it downloads once."});
    expectSpoken(SettingsTab::files,
                 {"Files", "Turn on Files actions",
                  "Add Pellovane to the Files right-click menu to compress, convert and add subtitles without opening "
                  "the app.",
                  "Install", "Tray", "Show the tray icon", "Launch Pellovane at login",
                  "The tray icon gives you a drop zone and your most-used tools from anywhere."});
    const Spoken files = spokenIn(view);
    // Each default is the opposite of the expected state, so a toggle absent from the tree fails
    // instead of passing by default.
    EXPECT_EQ(files.toggles.value(QStringLiteral("Show the tray icon"), false), true);
    EXPECT_EQ(files.toggles.value(QStringLiteral("Launch Pellovane at login"), true), false);
    expectSpoken(SettingsTab::privacy,
                 {"Your files stay on your computer", "Pellovane connects to the internet only for", "Updates",
                  QString::fromUtf8("pellovane.app · download.pellovane.app"), "Speech model"});
    expectSpoken(SettingsTab::about, {"Pellovane", "Acknowledgements…",
                                      QString::fromUtf8("Compress, convert and edit — offline, on your computer.")});

    view->findChild<QPushButton *>(QStringLiteral("aboutView.acknowledgements"))->click();
    expectSpoken(SettingsTab::about, {"About", "Acknowledgements", "LAME", "License text",
                                      "Download the LAME 3.100 source code", "https://lame.sourceforge.io",
                                      "Pellovane includes the open-source software and models below. Thank you to "
                                      "everyone who makes them."});
}

TEST_F(SettingsAccessibilityTest, TabGoesThroughEachTabInReadingOrder)
{
    SettingsView *view = open(SettingsTab::files);
    ASSERT_TRUE(QTest::qWaitForWindowActive(view));
    EXPECT_EQ(tabOrder(), (QStringList{"filesTraySettings.install", "filesTraySettings.trayIcon", "filesTraySettings.login"}));
    view->selectTab(SettingsTab::subtitles);
    EXPECT_EQ(tabOrder(), QStringList{"subtitlesSettings.model"});
    view->selectTab(SettingsTab::privacy);
    // The two connection rows use the same object name, so two stops give the same entry twice.
    EXPECT_EQ(tabOrder(), (QStringList{"privacySettings.hosts", "privacySettings.hosts"}));
    view->selectTab(SettingsTab::about);
    EXPECT_EQ(tabOrder(), QStringList{"aboutView.acknowledgements"});

    view->findChild<QPushButton *>(QStringLiteral("aboutView.acknowledgements"))->click();
    // Carries out pending deleteLater() calls, so that widgets on their way out cannot turn up in
    // the focus order.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QStringList acknowledgements = tabOrder();
    ASSERT_GE(acknowledgements.size(), 4);
    EXPECT_EQ(acknowledgements.mid(0, 4), (QStringList{"acknowledgements.back", "acknowledgementRow.homepage",
                                                       "acknowledgementRow.disclosure", "acknowledgementRow.homepage"}));
    // Each credit's home page and licence, and LAME's source and notice, then round to the tab bar.
    EXPECT_EQ(acknowledgements.size(), 1 + 2 * Acknowledgements::all().size() + 2);
    // The last credit has four stops where the others have two, which is the + 2 in the total: ten
    // credits would give 1 + 20 + 2 = 23, the 1 being the back button.
    EXPECT_EQ(acknowledgements.mid(acknowledgements.size() - 4),
              (QStringList{"acknowledgementRow.homepage", "acknowledgementRow.source", "acknowledgementRow.notice",
                           "acknowledgementRow.disclosure"}));
}

} // namespace
