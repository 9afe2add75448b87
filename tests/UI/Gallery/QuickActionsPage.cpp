/*
 * Sets the quick-action cards, the tray popover and the tip banner in a grid, each brought into
 * one state. quickActionsPage() makes a QuickActionSources owned by the page and prepares its
 * models: one idle, one holding a dropped file, one with a job under way. That job stays under way
 * because WaitingJob stops at a gate shared with the sources, whose destructor cancels the work
 * and opens the gate. The idle model serves two popovers, one of which is sent a drag.
 */
#include "UI/Gallery/QuickActionsPage.h"

#include "UI/QuickActions/DonePanel.h"
#include "UI/QuickActions/FailedPanel.h"
#include "UI/QuickActions/RunningPanel.h"
#include "UI/Shell/FileManagerTipBanner.h"
#include "UI/Tray/MenuBarPopover.h"
#include "UI/Tray/PopoverDropArea.h"

#include "App/AppModel.h"
#include "App/QuickActions/QuickActionCenter.h"
#include "App/Settings.h"
#include "App/Updater.h"
#include "Engine/Job.h"
#include "Model/ToolCatalog.h"
#include "Support/FakeJob.h"
#include "Util/ThumbnailCache.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QGridLayout>
#include <QMimeData>
#include <QTemporaryDir>
#include <QThreadPool>

#include <memory>

namespace {

/// A job that waits at its gate, so the popover's working card has something running to show.
class WaitingJob final : public BasicJob {
public:
    WaitingJob(FileItem source, std::shared_ptr<Gate> gate)
        : BasicJob(std::move(source), JobClass::light), m_gate(std::move(gate))
    {
    }
    JobOutput run(const QUrl &, const ProgressCallback &, const CancelToken &cancel) const override
    {
        m_gate->pass(cancel);
        // Once past the gate, a cancelled job leaves by exception; one that was not cancelled
        // returns an empty output.
        cancel.throwIfCancelled();
        return {};
    }

private:
    // Shared with the sources, so the gate exists until its last holder is gone, even if a job
    // outlives them.
    std::shared_ptr<Gate> m_gate;
};

/// What the page's views use, alive as long as the page: a settings store and three models, one per
/// popover state that needs one.
class QuickActionSources final : public QObject {
public:
    explicit QuickActionSources(QObject *parent) : QObject(parent) {}
    ~QuickActionSources() override
    {
        // Cancelling comes before the gate opens, so a job let through finds itself cancelled
        // instead of finishing as done. The pool is drained last, while the thumbnail cache that
        // uses it still exists.
        working.quickActions()->cancel();
        gate->open();
        thumbnails.cancelAll();
        pool.waitForDone();
    }

    // Declared first because the settings path is taken from it, and the settings in turn come
    // before the three models built on them.
    QTemporaryDir folder;
    Settings settings{folder.filePath(QStringLiteral("settings.ini"))};
    AppModel idle{settings, std::make_unique<Updater>()};
    AppModel choice{settings, std::make_unique<Updater>()};
    AppModel working{settings, std::make_unique<Updater>()};
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
    QThreadPool pool;
    ThumbnailCache thumbnails{pool};
};

FileItem item(const QString &name, qint64 bytes, FileKind kind = FileKind::video)
{
    return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/gallery/") + name), kind, bytes);
}

QWidget *popover(AppModel &model, QuickActionSources &sources, QWidget *parent)
{
    // A fixed list instead of recorded use. Ids the catalogue does not know are skipped and the
    // limit counts only tools found: with all four known, a limit of 2 gives video.compress and
    // image.convert.
    const auto mostUsed = [](int limit) {
        QList<Tool> tools;
        for (const QString &id : {QStringLiteral("video.compress"), QStringLiteral("image.convert"),
                                  QStringLiteral("pdf.merge"), QStringLiteral("video.gif")}) {
            if (const std::optional<Tool> tool = ToolCatalog::tool(id); tool && tools.size() < limit)
                tools.append(*tool);
        }
        return tools;
    };
    auto *view = new MenuBarPopover(model, sources.thumbnails, mostUsed, [] {}, parent);
    view->setParent(parent);
    return view;
}

} // namespace

QWidget *quickActionsPage()
{
    auto *page = new QWidget;
    auto *sources = new QuickActionSources(page);
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(24, 24, 24, 24);
    grid->setSpacing(24);

    // The HUD's cards.
    auto *running = new RunningPanel(sources->thumbnails, page);
    QuickActionCenter::Activity activity;
    activity.id = QUuid::createUuid();
    activity.action = QuickAction::compressVideo;
    activity.file = item(QStringLiteral("holiday.mp4"), 48'000'000);
    activity.count = 3;
    activity.progress = 0.42;
    activity.secondsLeft = 75;
    running->setActivity(activity, 2);
    grid->addWidget(running, 0, 0, Qt::AlignTop);

    // Copies the running activity, so both cards tell of the same three files: two outputs and one
    // failure make up the count of 3. The time left is cleared because the work is over.
    QuickActionCenter::Activity finished = activity;
    finished.progress = 1;
    finished.secondsLeft.reset();
    finished.beforeBytes = 96'000'000;
    finished.afterBytes = 21'500'000;
    finished.outputs = {QUrl::fromLocalFile(QStringLiteral("/gallery/holiday-small.mp4")),
                        QUrl::fromLocalFile(QStringLiteral("/gallery/beach-small.mp4"))};
    finished.failedCount = 1;
    grid->addWidget(new DonePanel(sources->thumbnails, finished, page), 1, 0, Qt::AlignTop);

    auto *failed = new FailedPanel(page);
    failed->setModel(QuickActionHUDModel::failed(QuickActionCenter::failureDetail()));
    grid->addWidget(failed, 2, 0, Qt::AlignTop);

    // The tray popover: idle, offering a choice, working, and with files dragged over it.
    grid->addWidget(popover(sources->idle, *sources, page), 0, 1, 3, 1, Qt::AlignTop);

    const QList<FileItem> dropped{item(QStringLiteral("trip.mov"), 120'000'000)};
    // Set before the popover is built, so the choice is already in the model when the popover
    // first reads it.
    sources->choice.setMenuBarDrop(AppModel::MenuBarDrop{
        dropped, {QuickAction::compressVideo, QuickAction::convertToMP4, QuickAction::makeGif}});
    grid->addWidget(popover(sources->choice, *sources, page), 0, 2, 3, 1, Qt::AlignTop);

    QuickActionCenter *center = sources->working.quickActions();
    // Must be set before run(), which then gets jobs that only wait and never touch the made-up
    // file. The lambda holds its own share of the gate, and all the jobs it makes wait at that one
    // gate.
    center->setJobMaker([gate = sources->gate](QuickAction, const QList<FileItem> &files) {
        QList<JobPtr> jobs;
        for (const FileItem &file : files)
            jobs.append(std::make_shared<WaitingJob>(file, gate));
        return jobs;
    });
    center->run(QuickAction::compressVideo, {item(QStringLiteral("interview.mov"), 64'000'000)});
    grid->addWidget(popover(sources->working, *sources, page), 0, 3, 3, 1, Qt::AlignTop);

    // The cast holds only while popover() returns a MenuBarPopover, as it does now.
    auto *targeted = static_cast<MenuBarPopover *>(popover(sources->idle, *sources, page));
    // Can live on the stack because sendEvent() delivers the drag before returning. No leave or
    // drop follows, so the drop area stays as the enter event left it.
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/gallery/trip.mov"))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(targeted->dropArea(), &enter);
    grid->addWidget(targeted, 0, 4, 3, 1, Qt::AlignTop);

    // The tip banner, as the window's banner layer shows it.
    auto *banner = new FileManagerTipBanner([] {}, [] {}, page);
    banner->setFixedWidth(FileManagerTipBanner::maxWidth);
    // Sits below the cards and the popovers, which take up rows 0 to 2, and spans the first three
    // columns.
    grid->addWidget(banner, 3, 0, 1, 3, Qt::AlignLeft | Qt::AlignTop);
    return page;
}
