/*
 * Checks the window's menu commands and the file chooser they lead to. The fixture puts the
 * commands on a bare main window over the application model; tests press shortcuts or trigger
 * items and read the model, or change the model and read the items' titles and enabled state. The
 * filter text and the chooser's setup are checked on their own, without a model or a shown dialog.
 */
#include "UI/Shell/PellovaneCommands.h"

#include "App/AppModelFixture.h"
#include "UI/Shell/FileDialogPanels.h"

#include <QAction>
#include <QFileDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// One menu entry flattened to plain values, so the whole menu bar can be compared with a single
// expected list. The stream operator lets a failed comparison print readable rows.
struct MenuItem {
    QString menu;
    QString title;
    QString shortcut;
    bool enabled;

    bool operator==(const MenuItem &) const = default;
    friend std::ostream &operator<<(std::ostream &out, const MenuItem &item)
    {
        return out << item.menu.toStdString() << " / " << item.title.toStdString() << " ["
                   << item.shortcut.toStdString() << "] " << (item.enabled ? "enabled" : "disabled");
    }
};

class PellovaneCommandsTest : public AppModelTest {
protected:
    void SetUp() override
    {
        AppModelTest::SetUp();
        window = std::make_unique<QMainWindow>();
        window->setCentralWidget(new QWidget);
        // No pointer is kept, because the tests reach the commands only through the menu bar and
        // the window's actions.
        new PellovaneCommands(*model, *window);
    }
    void TearDown() override
    {
        // The window goes before the base class tears down, since its commands work on the model
        // that the base class owns.
        window.reset();
        AppModelTest::TearDown();
    }

    // Entries come in menu order with separators left out, so an index counts real items only.
    // Shortcuts are written in portable form, which reads the same on each platform and in each
    // language.
    QList<MenuItem> items() const
    {
        QList<MenuItem> found;
        for (QAction *menuAction : window->menuBar()->actions()) {
            for (QAction *action : menuAction->menu()->actions()) {
                if (!action->isSeparator())
                    found.append({menuAction->text(), action->text(),
                                  action->shortcut().toString(QKeySequence::PortableText), action->isEnabled()});
            }
        }
        return found;
    }
    // Looks among the window's own actions, not in the menus, so an item is found only if it was
    // added to the window as well. The title must be the one shown at that moment. A missing item
    // records a failure and gives null, so callers assert on the pointer before they use it.
    QAction *item(const QString &title) const
    {
        for (QAction *action : window->actions()) {
            if (action->text() == title)
                return action;
        }
        ADD_FAILURE() << "no item " << title.toStdString();
        return nullptr;
    }
    /// Presses `keys` in the shown, active window, as a person would.
    void press(const char *keys)
    {
        // Shortcuts of the window fire only while it is active, so the first press shows and
        // activates it. A failed wait here leaves only this method; the test itself goes on.
        if (!window->isActiveWindow()) {
            window->show();
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        }
        QTest::keySequence(window.get(), QKeySequence(QString::fromLatin1(keys)));
    }

    std::unique_ptr<QMainWindow> window;
};

TEST_F(PellovaneCommandsTest, ListsEveryItemWithItsShortcutAndState)
{
    // Home is disabled because no tool is selected at the start. The ampersands are part of the
    // menu titles and mark their access keys.
    const QList<MenuItem> expected{
        {"&File", "Add Files…", "Ctrl+O", true},
        {"&File", "Settings…", "Ctrl+,", true},
        {"&File", "Quit", "Ctrl+Q", true},
        {"&View", "Hide Sidebar", "Ctrl+Alt+S", true},
        {"&View", "Search Tools…", "Ctrl+K", true},
        {"&View", "Home", "Ctrl+Shift+H", false},
        {"&View", "Go to Video", "Ctrl+1", true},
        {"&View", "Go to Audio", "Ctrl+2", true},
        {"&View", "Go to Images", "Ctrl+3", true},
        {"&View", "Go to PDF", "Ctrl+4", true},
        {"&View", "Go to On-device AI", "Ctrl+5", true},
        {"&Help", "Check for Updates…", "", false},
    };
    EXPECT_EQ(items(), expected);
    // The shortcuts belong to the window, so they fire while a desktop hides the bar.
    for (const MenuItem &entry : expected) {
        QAction *action = item(entry.title);
        ASSERT_TRUE(action);
        EXPECT_EQ(action->shortcutContext(), Qt::WindowShortcut) << entry;
    }
}

TEST_F(PellovaneCommandsTest, SidebarItemNamesWhatItWillDo)
{
    press("Ctrl+Alt+S");
    EXPECT_FALSE(model->sidebarVisible());
    // Found under its new title after the shortcut hid the sidebar. Triggering the same action
    // shows the sidebar again and turns the title back.
    QAction *toggle = item("Show Sidebar");
    ASSERT_TRUE(toggle);
    toggle->trigger();
    EXPECT_TRUE(model->sidebarVisible());
    EXPECT_EQ(toggle->text(), QStringLiteral("Hide Sidebar"));
    // A change made elsewhere renames the item too.
    model->setSidebarVisible(false);
    // The File menu holds entries 0 to 2, so 3 is the first of the View menu.
    EXPECT_EQ(items().at(3).title, QStringLiteral("Show Sidebar"));
}

TEST_F(PellovaneCommandsTest, HomeWorksOnlyInATool)
{
    press("Ctrl+Shift+H");
    EXPECT_TRUE(model->selectedToolID().isEmpty());

    // The action is kept across the changes because its title stays the same while its enabled
    // state follows the selection.
    QAction *home = item("Home");
    ASSERT_TRUE(home);
    selectTool(QStringLiteral("video.compress"));
    EXPECT_TRUE(home->isEnabled());
    press("Ctrl+Shift+H");
    EXPECT_TRUE(model->selectedToolID().isEmpty());
    EXPECT_FALSE(home->isEnabled());
}

TEST_F(PellovaneCommandsTest, CategoryKeysOpenTheFirstToolAndCloseTheSearch)
{
    // As when the desktop shows the menus in a bar of its own.
    window->menuBar()->hide();
    // The search is open first, so the key has to do two things: select the first tool of the
    // category and close the search.
    model->showSearch();
    press("Ctrl+3");
    EXPECT_EQ(model->selectedToolID(), QStringLiteral("image.convert"));
    EXPECT_FALSE(model->isSearchPresented());
    press("Ctrl+1");
    EXPECT_EQ(model->selectedToolID(), QStringLiteral("video.compress"));
}

TEST_F(PellovaneCommandsTest, SearchKeyEmptiesAnOpenSearchAndKeepsItOpen)
{
    // An open search with a query tells emptying apart from toggling: a toggle would have closed
    // it.
    model->showSearch();
    model->setSearchQuery(QStringLiteral("gif"));
    press("Ctrl+K");
    EXPECT_TRUE(model->isSearchPresented());
    EXPECT_TRUE(model->searchQuery().isEmpty());
}

TEST_F(PellovaneCommandsTest, AddFilesAppendsTheChosenFiles)
{
    const QUrl clip = file(QStringLiteral("clip.mp4"));
    QList<FilePanelRequest> requests;
    // Stands in for the dialog: it records each request and answers at once with one file, so no
    // window has to be operated.
    model->setFilePanelPresenter([&](const FilePanelRequest &request) {
        requests.append(request);
        return QList<QUrl>{clip};
    });
    press("Ctrl+O");
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().mode, FilePanelRequest::Mode::files);
    EXPECT_EQ(listedNames(), QStringList{QStringLiteral("clip.mp4")});
}

// The name becomes the test's suffix, so it must be unique and made of letters and digits.
struct FilterCase {
    const char *name;
    QStringList mimeTypes;
    QString filter;
};

class SupportedFilterTable : public ::testing::TestWithParam<FilterCase> {};

TEST_P(SupportedFilterTable, ListsEachPatternOnceInBothCases)
{
    EXPECT_EQ(FileDialogPanels::supportedFilter(GetParam().mimeTypes), GetParam().filter);
}

// Each pattern is followed by its upper-case form, types keep their order, and a repeated or
// unknown type adds nothing. When no type is known the filter is empty, not a title with empty
// brackets.
INSTANTIATE_TEST_SUITE_P(
    Types, SupportedFilterTable,
    ::testing::Values(
        FilterCase{"OneType", {"application/pdf"}, "Supported files (*.pdf *.PDF)"},
        FilterCase{"TwoTypesInOrder", {"image/png", "application/pdf"}, "Supported files (*.png *.PNG *.pdf *.PDF)"},
        FilterCase{"Repeated", {"image/png", "image/png"}, "Supported files (*.png *.PNG)"},
        FilterCase{"UnknownSkipped", {"x-none/nothing", "image/png"}, "Supported files (*.png *.PNG)"},
        FilterCase{"NothingKnown", {"x-none/nothing"}, ""}),
    [](const auto &info) { return std::string(info.param.name); });

class FileDialogPanelsTest : public TestSandbox {};

TEST_F(FileDialogPanelsTest, SetsTheChooserUpFromTheRequest)
{
    FilePanelRequest files;
    files.prompt = QStringLiteral("Add");
    files.message = QStringLiteral("Add files to Pellovane");
    files.startFolder = root();
    files.mimeTypes = QStringList{QStringLiteral("application/pdf")};
    QFileDialog dialog;
    // Qt's own dialog is chosen before the other properties are set, as Qt requires, so that they
    // can be read back from it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    FileDialogPanels::configure(dialog, files);
    EXPECT_EQ(dialog.windowTitle(), files.message);
    EXPECT_EQ(dialog.labelText(QFileDialog::Accept), files.prompt);
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFiles);
    EXPECT_EQ(dialog.directory().absolutePath(), root());
    EXPECT_EQ(dialog.nameFilters(),
              (QStringList{QStringLiteral("Supported files (*.pdf *.PDF)"), QStringLiteral("All files (*)")}));

    // This request leaves the start folder and the types unset, and only its mode turns the
    // chooser to a single directory with files hidden.
    FilePanelRequest folders;
    folders.mode = FilePanelRequest::Mode::folders;
    folders.prompt = QStringLiteral("Scan");
    folders.message = QStringLiteral("Choose a folder to scan");
    QFileDialog folderDialog;
    folderDialog.setOption(QFileDialog::DontUseNativeDialog);
    FileDialogPanels::configure(folderDialog, folders);
    EXPECT_EQ(folderDialog.windowTitle(), folders.message);
    EXPECT_EQ(folderDialog.labelText(QFileDialog::Accept), folders.prompt);
    EXPECT_EQ(folderDialog.fileMode(), QFileDialog::Directory);
    EXPECT_TRUE(folderDialog.testOption(QFileDialog::ShowDirsOnly));
}

} // namespace
