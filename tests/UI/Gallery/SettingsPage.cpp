/*
 * Fills a grid of three columns with one settings view per tab, then a second Files view, a
 * credits view and an update dialog. They share the settings store and the inert desktop of one
 * SettingsSources object, a child of the page. Building the page handles events while a licence
 * text loads, so an application object must already exist.
 */
#include "UI/Gallery/SettingsPage.h"

#include "UI/Settings/AcknowledgementRow.h"
#include "UI/Settings/AcknowledgementsView.h"
#include "UI/Settings/SettingsView.h"
#include "UI/Settings/UpdateDialog.h"

#include "App/Acknowledgements.h"
#include "App/Settings.h"
#include "Platform/Desktop/Desktop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QTemporaryDir>

namespace {

/// The page's settings store and desktop, alive as long as the page.
class SettingsSources final : public QObject {
public:
    explicit SettingsSources(QObject *parent)
        : QObject(parent), settings(folder.filePath(QStringLiteral("settings.ini")))
    {
    }

    class NoDesktop final : public pv::Desktop {
    public:
        void open(const QUrl &) override {}
        void reveal(const QList<QUrl> &) override {}
    };

    // Must stay declared before settings: members are built in declaration order, and the path of
    // settings.ini comes from this folder. Destruction runs the other way, so the store goes
    // before the folder is removed.
    QTemporaryDir folder;
    Settings settings;
    NoDesktop desktop;
};

SettingsEnvironment galleryEnvironment(const SettingsSources &sources, bool filesOn)
{
    // Only the first of the four switches follows filesOn. The login item gets a path inside the
    // temporary folder.
    return {QStringLiteral("/home/someone/Downloads/A folder with a long name for results/Pellovane"),
            {[filesOn] { return filesOn; }, [] { return true; }, [] { return true; }, [] { return true; }},
            pv::LoginItem(sources.folder.filePath(QStringLiteral("autostart")), QStringLiteral("/usr/bin/pellovane")),
            [] { return false; }, Acknowledgements::licenseFolders()};
}

/// A dialog shown as a part of the page.
QWidget *embedded(QWidget *dialog)
{
    // A layout gives no room to a widget that is a window of its own; with this flag it becomes an
    // ordinary child and fills its cell.
    dialog->setWindowFlags(Qt::Widget);
    return dialog;
}

} // namespace

QWidget *settingsPage()
{
    auto *page = new QWidget;
    auto *sources = new SettingsSources(page);
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(24, 24, 24, 24);
    grid->setSpacing(24);

    // Counts the places filled so far, row by row: cell 4 goes to row 4 / 3 = 1, column 4 % 3 = 1.
    int cell = 0;
    for (const SettingsTab tab : SettingsTabs::allCases()) {
        auto *view = new SettingsView(sources->settings, sources->desktop, galleryEnvironment(*sources, false), tab, page);
        grid->addWidget(embedded(view), cell / 3, cell % 3);
        ++cell;
    }
    // The Files section with the entries on, beside the acknowledgements with LAME's licence unfolded.
    auto *filesOn = new SettingsView(sources->settings, sources->desktop, galleryEnvironment(*sources, true),
                                     SettingsTab::files, page);
    grid->addWidget(embedded(filesOn), cell / 3, cell % 3);
    ++cell;

    // LAME, the one credit with a source download and a notice, with its licence unfolded.
    auto *acknowledgements = new AcknowledgementsView({Acknowledgements::all().constLast()},
                                                      Acknowledgements::licenseFolders(), sources->desktop, [] {}, page);
    acknowledgements->setFixedSize(620, 700);
    AcknowledgementRow *lame = acknowledgements->findChildren<AcknowledgementRow *>().constLast();
    lame->setShowsLicense(true);
    auto *licence = lame->findChild<QPlainTextEdit *>();
    // The text arrives through the event loop, so events are handled here until it is there. The
    // 50 ms limit one pass, the 5 s the whole wait; after that the page is built with the licence
    // still empty.
    const QDeadlineTimer patience(5000);
    while (licence->toPlainText().isEmpty() && !patience.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    grid->addWidget(acknowledgements, cell / 3, cell % 3);
    ++cell;

    UpdateCheckResult offer;
    offer.outcome = UpdateCheckResult::Outcome::available;
    offer.version = QStringLiteral("0.2.0");
    offer.notes = QStringLiteral("Faster exports of long videos.\nSubtitles keep their line breaks.\n"
                                 "<b>Release notes are shown as plain text.</b>");
    offer.page = QUrl(QStringLiteral("https://download.pellovane.app/0.2.0"));
    auto *dialog = new UpdateDialog(offer, sources->desktop, page);
    grid->addWidget(embedded(dialog), cell / 3, cell % 3, Qt::AlignTop);
    return page;
}
