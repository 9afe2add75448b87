/*
 * Drives the settings window as a user would, with keys and clicks, and checks what each tab shows
 * against what lies behind it: the settings store, the stub file manager, the autostart entry on
 * disk and the recorded desktop calls. The fixture builds the window over an environment made from
 * its own members, so a test that changes a plain value such as the results folder calls rebuild()
 * before opening a tab. Values the environment reads through callbacks can change later, and show
 * once the tab is left and selected again. Closed windows and replaced screens go through deferred
 * deletion, which the tests flush by hand before checking that they are gone.
 */
#include "SettingsFixture.h"

#include "UI/Settings/AboutView.h"
#include "UI/Settings/AcknowledgementRow.h"
#include "UI/Settings/AcknowledgementsView.h"
#include "UI/Settings/SelectableText.h"

#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/Switch.h"
#include "DesignSystem/Symbols.h"
#include "Support/UnwritableFolder.h"
#include "Tools/Speech/WhisperModel.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Gives the autostart entry's text, or an empty string if the file is missing or cannot be opened;
// callers that must tell these apart check that the file exists.
QString entryText(const QString &folder)
{
    QFile entry(QDir(folder).filePath(QStringLiteral("pellovane.desktop")));
    return entry.open(QIODevice::ReadOnly) ? QString::fromUtf8(entry.readAll()) : QString();
}

TEST_F(SettingsTest, OneWindowOpensOnGeneralThenOnTheTabLastShown)
{
    pressSettingsKey();
    // The second press must reuse the window opened by the first. pressSettingsKey() activates the
    // main window again if the settings window has taken over, so both presses reach the same
    // shortcut.
    pressSettingsKey();
    ASSERT_EQ(openViews().size(), 1);
    SettingsView *view = openViews().first();
    EXPECT_EQ(view->size(), QSize(620, 420));
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Settings"));
    EXPECT_FALSE(view->isModal());
    EXPECT_EQ(view->selectedTab(), SettingsTab::general);

    QTabBar *tabs = view->tabs()->tabBar();
    QStringList titles;
    for (int index = 0; index < tabs->count(); ++index) {
        titles << tabs->tabText(index);
        EXPECT_FALSE(tabs->tabIcon(index).isNull()) << index;
        // Relies on allCases() listing the tabs in the same order as the tab bar.
        EXPECT_TRUE(pv::resolvesBundled(SettingsTabs::symbol(SettingsTabs::allCases()[index])));
    }
    // The doubled ampersand is how a tab's text shows a literal one; a single one would mark a
    // mnemonic.
    EXPECT_EQ(titles, (QStringList{"General", "Tools", "Files && Tray", "Privacy", "About"}));
    // Index 3 is the fourth title in the list just checked, Privacy.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
    EXPECT_EQ(view->selectedTab(), SettingsTab::privacy);

    // Escape closes it; the next one opens where the last one was left.
    QPointer<SettingsView> closed(view);
    ASSERT_TRUE(QTest::qWaitForWindowActive(view));
    QTest::keyClick(view, Qt::Key_Escape);
    // Closing only schedules the deletion, and a deferred delete is not handled until the event
    // loop gets to it, so it is forced here. The QPointer then reads null, which shows that the
    // view was destroyed and not just hidden.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(openViews().isEmpty());
    pressSettingsKey();
    ASSERT_EQ(openViews().size(), 1);
    // The view is a new object, so the tab must have been remembered outside the one that was
    // closed.
    EXPECT_EQ(openViews().first()->selectedTab(), SettingsTab::privacy);
}

TEST_F(SettingsTest, ALongResultsPathStaysOnOneLineShortenedInTheMiddle)
{
    // Makes a path of 14 + 8 × 24 + 19 = 225 characters, far more than a window 620 pixels wide
    // can show on one line.
    resultsFolder = QStringLiteral("/home/someone/") + QStringLiteral("a very long folder name/").repeated(8) +
                    QStringLiteral("Downloads/Pellovane");
    // SetUp() has already built a window with the shorter path, and environment() reads
    // resultsFolder when it is called, so the new value needs a new window.
    rebuild();
    SettingsView *view = open(SettingsTab::general);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    auto *folder = part<pv::Label>(QStringLiteral("generalSettings.folder"));
    ASSERT_TRUE(folder);
    // Only the painting is shortened; a screen reader still gets the full path.
    EXPECT_EQ(folder->accessibleName(), resultsFolder);
    EXPECT_EQ(folder->height(), folder->sizeHint().height()); // one line
    EXPECT_LT(folder->width(), folder->sizeHint().width());  // and too narrow for all of it
    EXPECT_EQ(view->width(), 620);

    // It paints as a label that keeps the path's start and end.
    const auto render = [folder](Qt::TextElideMode mode) {
        // Uses the same parent and geometry as the real label, so that inherited style and size
        // match and the elide mode is what differs between two renderings. As a local it leaves
        // the parent again when the lambda returns.
        pv::Label reference(folder->text(), pv::TypeToken::body, folder->parentWidget());
        reference.setElide(mode);
        reference.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        reference.setGeometry(folder->geometry());
        return reference.grab().toImage();
    };
    const QImage shown = folder->grab().toImage();
    EXPECT_EQ(shown, render(Qt::ElideMiddle));
    // Shows that the comparison above can tell the modes apart: if the text fitted, both modes
    // would paint the same image and the match would prove nothing.
    EXPECT_NE(shown, render(Qt::ElideRight));
    EXPECT_TRUE(part<pv::Label>(QStringLiteral("generalSettings.note")));
}

TEST_F(SettingsTest, TheModelPickerWritesTheChoiceAndShowsItsDetail)
{
    open(SettingsTab::subtitles);
    auto *picker = part<QComboBox>(QStringLiteral("subtitlesSettings.model"));
    auto *detailNote = part<pv::Label>(QStringLiteral("subtitlesSettings.detail"));
    ASSERT_TRUE(picker && detailNote);
    EXPECT_EQ(picker->currentText(), QStringLiteral("Base"));
    EXPECT_EQ(detailNote->text(), detail(WhisperModel::base));

    picker->setFocus();
    // Down moves from Base to the next entry, and the choice must reach the store at once, with no
    // confirming step.
    QTest::keyClick(picker, Qt::Key_Down);
    EXPECT_EQ(settings->value(QStringLiteral("WhisperModel")).toString(), QStringLiteral("small"));
    EXPECT_EQ(detailNote->text(), detail(WhisperModel::small));
    EXPECT_EQ(detailNote->accessibleName(), detail(WhisperModel::small));

    // A change made directly in the store must flow back to the picker. A value that matches no
    // model leaves nothing selected, index -1, and clears the detail instead of keeping the one
    // for the last model.
    settings->setValue(QStringLiteral("WhisperModel"), QStringLiteral("bogus"));
    EXPECT_EQ(picker->currentIndex(), -1);
    EXPECT_TRUE(detailNote->text().isEmpty());
}

TEST_F(SettingsTest, TheFilesSectionShowsTheEntriesAsTheyAre)
{
    open(SettingsTab::files);
    auto *install = part<QPushButton>(QStringLiteral("filesTraySettings.install"));
    auto *remove = part<QPushButton>(QStringLiteral("filesTraySettings.remove"));
    ASSERT_TRUE(install && remove);
    EXPECT_TRUE(install->isVisible());
    EXPECT_TRUE(install->isEnabled());
    EXPECT_TRUE(part(QStringLiteral("filesTraySettings.filesOff"))->isVisible());
    EXPECT_EQ(part<pv::Label>(QStringLiteral("filesTraySettings.filesOff"))->text(), QStringLiteral("Turn on Files actions"));

    // The stub turns enabled on because supported is true. The same button pointers are used after
    // each click, so this test needs the page to show and hide its buttons, not recreate them.
    click(install);
    EXPECT_EQ(fileManager.installs, 1);
    EXPECT_TRUE(part(QStringLiteral("filesTraySettings.filesOn"))->isVisible());
    EXPECT_EQ(part<pv::Label>(QStringLiteral("filesTraySettings.filesOn"))->text(), QStringLiteral("Files actions are on"));
    EXPECT_TRUE(remove->isVisible());
    EXPECT_FALSE(install->isVisible());

    click(remove);
    EXPECT_EQ(fileManager.removals, 1);
    EXPECT_TRUE(install->isVisible());

    // Without a file manager to install into, the state is read again when the tab shows.
    fileManager.supported = false;
    // Changing the stub sends no signal, so leaving the tab and coming back is what makes the page
    // ask again. The entries are off after the removal, so Install is the button that reacts.
    settingsWindow->view()->selectTab(SettingsTab::general);
    settingsWindow->view()->selectTab(SettingsTab::files);
    EXPECT_FALSE(install->isEnabled());
}

TEST_F(SettingsTest, TheTrayToggleWritesItsSettingAndSaysWhenNoTrayShows)
{
    trayShown = false;
    rebuild();
    open(SettingsTab::files);
    auto *tray = part<pv::Switch>(QStringLiteral("filesTraySettings.trayIcon"));
    ASSERT_TRUE(tray);
    // The switch follows the setting and not the tray: it stays on while no tray is showing, and
    // the note explains the difference.
    EXPECT_TRUE(tray->isChecked());
    EXPECT_TRUE(part(QStringLiteral("filesTraySettings.noTray"))->isVisible());
    click(tray);
    EXPECT_FALSE(settings->value(QStringLiteral("MenuBarIconVisible")).toBool());
    // Written behind the switch's back, to check that it follows the store as well as writing to
    // it.
    settings->setValue(QStringLiteral("MenuBarIconVisible"), true);
    EXPECT_TRUE(tray->isChecked());

    // No rebuild is needed, because the environment's callback reads this member each time it is
    // called.
    trayShown = true;
    settingsWindow->view()->selectTab(SettingsTab::general);
    settingsWindow->view()->selectTab(SettingsTab::files);
    EXPECT_FALSE(part(QStringLiteral("filesTraySettings.noTray"))->isVisible());
}

TEST_F(SettingsTest, TheLoginToggleShowsWhatIsReallyThere)
{
    open(SettingsTab::files);
    auto *login = part<pv::Switch>(QStringLiteral("filesTraySettings.login"));
    ASSERT_TRUE(login);
    EXPECT_FALSE(login->isChecked());

    click(login);
    EXPECT_TRUE(login->isChecked());
    EXPECT_TRUE(settings->value(QStringLiteral("LaunchAtLogin")).toBool());
    // The path holds a space, so it must be quoted, and a dollar sign, which is escaped twice. The
    // file contains two backslashes before it: reading the value as a desktop entry string leaves
    // one, and undoing the Exec quoting then leaves the plain dollar sign. The line breaks at both
    // ends pin the whole line, so extra arguments would fail.
    EXPECT_TRUE(entryText(autostartFolder()).contains(QStringLiteral("\nExec=\"/opt/Pellovane \\\\$beta/bin/pellovane\" --background\n")))
        << entryText(autostartFolder()).toStdString();

    click(login);
    EXPECT_FALSE(login->isChecked());
    EXPECT_FALSE(settings->value(QStringLiteral("LaunchAtLogin")).toBool());
    EXPECT_FALSE(QFile::exists(QDir(autostartFolder()).filePath(QStringLiteral("pellovane.desktop"))));
}

TEST_F(SettingsTest, ALoginStartThatCannotBeWrittenFlipsBack)
{
    // Must come before the click, so that writing the entry fails. The switch and the stored
    // setting must then both end up off, as there is no entry on disk.
    makeUnwritableFolder(autostartFolder());
    open(SettingsTab::files);
    auto *login = part<pv::Switch>(QStringLiteral("filesTraySettings.login"));
    ASSERT_TRUE(login);
    click(login);
    EXPECT_FALSE(login->isChecked());
    EXPECT_FALSE(settings->value(QStringLiteral("LaunchAtLogin")).toBool());
    releaseUnwritableFolder(autostartFolder());
}

TEST_F(SettingsTest, AnEntryMadeByHandShowsOnAndIsKept)
{
    // Differs from an entry the app writes, with its own name and no --background, so it can be
    // recognised as the user's.
    const QByteArray byHand = "[Desktop Entry]\nType=Application\nName=Mine\nExec=pellovane\n";
    writeFile(QStringLiteral("config/autostart/pellovane.desktop"), byHand);
    // The store says off while the file says on. Opening the tab must side with the file and
    // correct the store.
    settings->setValue(QStringLiteral("LaunchAtLogin"), false);
    open(SettingsTab::files);
    auto *login = part<pv::Switch>(QStringLiteral("filesTraySettings.login"));
    ASSERT_TRUE(login);
    EXPECT_TRUE(login->isChecked());
    EXPECT_TRUE(settings->value(QStringLiteral("LaunchAtLogin")).toBool());
    // Asks to turn it off, but the entry is not the app's to delete: the switch returns to on and
    // the file stays the same byte for byte.
    click(login);
    EXPECT_TRUE(login->isChecked());
    EXPECT_EQ(entryText(autostartFolder()).toUtf8(), byHand);
}

TEST_F(SettingsTest, PrivacyListsEveryConnectionWithItsHosts)
{
    open(SettingsTab::privacy);
    // findChildren() returns siblings in the order they were added to their parent, so rows[0] is
    // expected to be the first connection.
    const QList<QWidget *> rows =
        settingsWindow->view()->findChildren<QWidget *>(QStringLiteral("privacySettings.disclosure"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->findChild<pv::Label *>(QStringLiteral("privacySettings.title"))->text(), QStringLiteral("Updates"));
    auto *hosts = rows[0]->findChild<SelectableText *>(QStringLiteral("privacySettings.hosts"));
    ASSERT_TRUE(hosts);
    EXPECT_EQ(hosts->text(), QString::fromUtf8("pellovane.app · download.pellovane.app"));
    EXPECT_TRUE(hosts->textInteractionFlags() & Qt::TextSelectableByMouse);
    // Plain text keeps the label from guessing that a host list is markup.
    EXPECT_EQ(hosts->textFormat(), Qt::PlainText);
}

TEST_F(SettingsTest, AboutShowsTheVersionTheBuildSet)
{
    // The application version is global to the process, so it is saved here and put back after the
    // loop to keep later tests unaffected.
    const QString before = QCoreApplication::applicationVersion();
    for (const auto &[set, shown] : {std::pair{"0.1.0", "Version 0.1.0"}, std::pair{"", "Version 1.0.0"}}) {
        QCoreApplication::setApplicationVersion(QString::fromLatin1(set));
        rebuild();
        open(SettingsTab::about);
        EXPECT_EQ(part<pv::Label>(QStringLiteral("aboutView.version"))->text(), QString::fromLatin1(shown));
    }
    QCoreApplication::setApplicationVersion(before);
    EXPECT_EQ(part<pv::Label>(QStringLiteral("aboutView.credits"))->text(),
              QStringLiteral("Built with open-source software: FFmpeg, Qt, poppler, whisper.cpp, llama.cpp, LAME and more."));
}

TEST_F(SettingsTest, AcknowledgementsListEveryCreditAndFoldAgainAfterGoingBack)
{
    open(SettingsTab::about);
    click(part<QPushButton>(QStringLiteral("aboutView.acknowledgements")));
    auto *screen = settingsWindow->view()->findChild<AcknowledgementsView *>();
    ASSERT_TRUE(screen);
    const QList<AcknowledgementRow *> rows = screen->findChildren<AcknowledgementRow *>();
    ASSERT_EQ(rows.size(), Acknowledgements::all().size());
    // Dividers stand between rows, so three credits would have two.
    EXPECT_EQ(screen->findChildren<QWidget *>(QStringLiteral("acknowledgements.divider")).size(), rows.size() - 1);
    // No divider after the last credit.
    QLayout *list = rows.first()->parentWidget()->layout();
    // The layout ends with an item that is not a row, which puts the last row at count - 2: index
    // 4 of 6 items. A divider after it would take that place and fail the check.
    EXPECT_EQ(list->itemAt(list->count() - 2)->widget(), rows.last());

    AcknowledgementRow *lame = nullptr;
    for (AcknowledgementRow *row : rows) {
        const bool isLame = row->accessibleName() == QLatin1String("LAME");
        auto *source = row->findChild<QAbstractButton *>(QStringLiteral("acknowledgementRow.source"));
        // Comparing two booleans checks both directions: LAME must have the source button, and the
        // other credits must not.
        EXPECT_EQ(source != nullptr, isLame) << row->accessibleName().toStdString();
        EXPECT_EQ(row->findChild<SelectableText *>(QStringLiteral("acknowledgementRow.notice")) != nullptr, isLame);
        if (isLame) {
            lame = row;
            EXPECT_EQ(source->text(), QStringLiteral("Download the LAME 3.100 source code"));
        }
    }
    ASSERT_TRUE(lame);
    auto *licence = lame->findChild<QPlainTextEdit *>(QStringLiteral("acknowledgementRow.licenseText"));
    EXPECT_FALSE(licence->isVisible());
    click(lame->findChild<QToolButton *>(QStringLiteral("acknowledgementRow.disclosure")));
    EXPECT_TRUE(lame->showsLicense());
    EXPECT_TRUE(licence->isVisible());
    // Polled, because the text may arrive after the row has unfolded.
    EXPECT_TRUE(QTest::qWaitFor([&] { return licence->toPlainText().contains(QStringLiteral("GNU LIBRARY GENERAL PUBLIC LICENSE")); }))
        << licence->toPlainText().left(200).toStdString();

    click(lame->findChild<QAbstractButton *>(QStringLiteral("acknowledgementRow.homepage")));
    // Comparing the whole list also shows that no other page was opened by the earlier clicks.
    EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl(QStringLiteral("https://lame.sourceforge.io"))});

    // After this click and the flush below, the screen and its rows must not be touched again, so
    // the closing loop looks the rows up afresh.
    click(screen->findChild<QToolButton *>(QStringLiteral("acknowledgements.back")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(part<AboutView>(QStringLiteral("aboutView")));
    click(part<QPushButton>(QStringLiteral("aboutView.acknowledgements")));
    // LAME was left unfolded, so finding it folded shows that the state is not carried over to the
    // new screen.
    for (AcknowledgementRow *row : settingsWindow->view()->findChildren<AcknowledgementRow *>())
        EXPECT_FALSE(row->showsLicense()) << row->accessibleName().toStdString();
}

TEST_F(SettingsTest, AMissingLicenceShowsWhereItIsKept)
{
    // A row on its own, outside any window, given a single folder that holds no license texts.
    AcknowledgementRow row(Acknowledgements::all().first(), {path(QStringLiteral("nothing-here"))}, desktop);
    row.setShowsLicense(true);
    auto *licence = row.findChild<QPlainTextEdit *>(QStringLiteral("acknowledgementRow.licenseText"));
    const QString whereItIsKept = QStringLiteral("The license text is included in the app's Licenses folder.");
    EXPECT_TRUE(QTest::qWaitFor([&] { return licence->toPlainText() == whereItIsKept; }))
        << licence->toPlainText().toStdString();
    // A copy, so that clearing the version does not alter the shared list.
    Acknowledgement unversioned = Acknowledgements::all().first();
    unversioned.version.reset();
    EXPECT_EQ(AcknowledgementRow::downloadTitle(unversioned), QStringLiteral("Download the FFmpeg  source code"));
}

} // namespace
