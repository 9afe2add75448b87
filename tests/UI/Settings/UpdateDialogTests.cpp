#include "UI/Settings/UpdateDialog.h"
#include "UI/Settings/UpdatePrompter.h"
#include "UI/Shell/MainWindow.h"
#include "UI/Shell/PellovaneCommands.h"

#include "App/AppModel.h"
#include "App/AppServices.h"
#include "App/Settings.h"
#include "App/Updater.h"
#include "DesignSystem/Kit/Label.h"
#include "Support/LoopbackHttpsServer.h"
#include "Support/LoopbackUpdater.h"
#include "Support/TestSandbox.h"
#include "Platform/Desktop/Desktop.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <optional>

namespace {

// Records the pages it is asked to open, in order, so that no browser starts; requests to reveal
// files are ignored.
class OpenedPages final : public pv::Desktop {
public:
    void open(const QUrl &page) override { opened.append(page); }
    void reveal(const QList<QUrl> &) override {}
    QList<QUrl> opened;
};

/// The main window with its menus over a real model whose updater reads a loopback feed, and the prompter
/// that shows what it announces.
class UpdateCommandTest : public TestSandbox {
protected:
    void SetUp() override
    {
        TestSandbox::SetUp();
        // Comes after the base SetUp(), which prepares the folder behind root(), and before the
        // model, because the updater's options are taken from the running server.
        server.emplace(root());
        ASSERT_TRUE(server->isReady());
        settings = std::make_unique<Settings>(path(QStringLiteral("settings.ini")));
        services = std::make_unique<AppServices>(settings->store());
        model = std::make_unique<AppModel>(*settings, std::make_unique<Updater>(*settings, loopbackUpdaterOptions(*server, clock)));
        window = std::make_unique<MainWindow>(*model, *services, desktop);
        new PellovaneCommands(*model, *window);
        // The window is passed in as the last argument and only a raw pointer is kept here, so the
        // prompter is not to be used once TearDown() has reset the window.
        prompter = new UpdatePrompter(*model->updater(), desktop, window.get());
    }
    void TearDown() override
    {
        // Takes things down in the reverse of the order they were built, since each was given
        // references to those made before it: the window to the model and services, the model to
        // the settings.
        window.reset();
        model.reset();
        services.reset();
        settings.reset();
        server.reset();
        TestSandbox::TearDown();
    }

    // Finds the item by its visible text, so renaming it makes this report a failure and return
    // null.
    QAction *checkItem() const
    {
        for (QAction *action : window->actions()) {
            if (action->text() == QStringLiteral("Check for Updates…"))
                return action;
        }
        ADD_FAILURE() << "no Check for Updates…";
        return nullptr;
    }
    // Replaces what the feed path answers, so it has to be called before the check that should
    // read it.
    void serve(const QByteArray &body) { server->serve(QStringLiteral("/feed.json"), {200, body, {}, -1}); }
    /// Chooses "Check for Updates…" and waits for its answer.
    UpdateDialog *choose()
    {
        QAction *check = checkItem();
        check->trigger();
        // The item must turn off within trigger() itself. Otherwise the wait below could succeed
        // at once, before any answer had come.
        EXPECT_FALSE(check->isEnabled()); // while checking
        EXPECT_TRUE(QTest::qWaitFor([check] { return check->isEnabled(); }, 15000));
        return prompter->dialog();
    }
    QString headline(UpdateDialog *dialog) const
    {
        return dialog->findChild<pv::Label *>(QStringLiteral("updateDialog.headline"))->text();
    }

    std::optional<LoopbackHttpsServer> server;
    // A fixed time, so that the options do not depend on the day the test runs.
    QDateTime clock = QDateTime(QDate(2025, 3, 1), QTime(9, 0), Qt::UTC);
    OpenedPages desktop;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<AppServices> services;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<MainWindow> window;
    UpdatePrompter *prompter = nullptr;
};

TEST_F(UpdateCommandTest, ANewerVersionIsShownWithItsNotesAndDownloadOpensItsPage)
{
    serve(feedBody(QStringLiteral("0.2.0")));
    EXPECT_FALSE(checkItem()->isEnabled()); // not started yet
    model->updater()->start();
    // The daily check offers the version once; the dialog is closed, and asking shows it again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompter->dialog() != nullptr; }));
    // The dialog alone does not show that the check has ended; choose() needs the item enabled
    // before it can trigger it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return checkItem()->isEnabled(); }));
    prompter->dialog()->close();
    // Destroys the closed dialog now, so that the one choose() returns is known to be new.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(prompter->dialog());

    UpdateDialog *dialog = choose();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(headline(dialog), QStringLiteral("Pellovane 0.2.0 is available"));
    auto *notes = dialog->findChild<QPlainTextEdit *>(QStringLiteral("updateDialog.notes"));
    ASSERT_TRUE(notes);
    // The tags must appear as typed, because notes from the feed are shown as plain text and not
    // rendered.
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("Faster exports.\n<b>Not bold</b>"));
    EXPECT_TRUE(notes->isReadOnly());
    auto *download = dialog->findChild<QPushButton *>(QStringLiteral("updateDialog.download"));
    ASSERT_TRUE(download);
    EXPECT_EQ(download->text(), QStringLiteral("Download…"));
    EXPECT_TRUE(dialog->findChild<QPushButton *>(QStringLiteral("updateDialog.later")));
    // Watches for the deletion: Download is expected to open the page and also close the dialog,
    // after which the raw pointers to it and its buttons are stale.
    QPointer<UpdateDialog> open(dialog);
    download->click();
    EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl(QStringLiteral("https://download.pellovane.app/0.2.0"))});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(open);
}

TEST_F(UpdateCommandTest, APageElsewhereOpensTheDownloadPageInstead)
{
    // The feed names a plain http page. The click must open the fixed https download page and
    // leave the feed's address out of the list.
    serve(feedBody(QStringLiteral("0.2.0"), QStringLiteral("http://pellovane.app/0.2.0")));
    model->updater()->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompter->dialog() != nullptr; }));
    prompter->dialog()->findChild<QPushButton *>(QStringLiteral("updateDialog.download"))->click();
    EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl(QStringLiteral("https://pellovane.app/download"))});
}

TEST_F(UpdateCommandTest, AskingAlwaysAnswersAndEscapeClosesTheAnswer)
{
    struct Case {
        QByteArray body;
        QString headline;
    };
    serve(feedBody(QStringLiteral("0.1.0")));
    model->updater()->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return checkItem()->isEnabled(); }));
    EXPECT_FALSE(prompter->dialog()); // the daily check is silent about the running version
    // The first case is an answer with nothing newer, the second a body that cannot be parsed.
    // Both must produce a dialog, since the user asked, with OK in place of Download.
    for (const Case &c : {Case{feedBody(QStringLiteral("0.1.0")), QStringLiteral("Pellovane 0.1.0 is up to date.")},
                          Case{"not json", QStringLiteral("Pellovane couldn't check for updates.")}}) {
        serve(c.body);
        UpdateDialog *dialog = choose();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(headline(dialog), c.headline);
        EXPECT_FALSE(dialog->findChild<QPushButton *>(QStringLiteral("updateDialog.download")));
        EXPECT_TRUE(dialog->findChild<QPushButton *>(QStringLiteral("updateDialog.ok")));
        QPointer<UpdateDialog> open(dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        QTest::keyClick(dialog, Qt::Key_Escape);
        // Needed on each pass: the first answer must be gone before the second case asks again, or
        // choose() could hand back the old dialog.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(open);
    }
}

} // namespace
