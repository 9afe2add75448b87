/*
 * Holds the application model's wiring and its simpler state: construction, the
 * compare-then-notify setters, the quick-action HUD, the recent results and the file-manager tip.
 * Setters store the new value before they emit, so a listener reads the new state; those for the
 * selected tool and the file list then refresh the run flags too. Finished work arrives by two
 * routes, a tool's batch and a quick action's success hook, and both end in addRecents() and the
 * decision about the tip.
 */
#include "App/AppModel.h"

#include "App/Background/BackgroundWork.h"
#include "App/Background/FileProbes.h"
#include "App/Records/ToolRecords.h"
#include "App/Records/ToolServices.h"
#include "App/QuickActions/QuickActionCenter.h"
#include "App/Settings.h"
#include "App/Updater.h"
#include "Engine/JobRunner.h"

#include <QFileInfo>
#include <QPointer>

// The tools and the quick-action centre are built from m_environment, not from the moved-from
// parameter. This relies on m_environment being declared before them in the class, since members
// are initialised in declaration order.
AppModel::AppModel(Settings &settings, std::unique_ptr<Updater> updater, AppModelEnvironment environment,
                   QObject *parent)
    : QObject(parent),
      m_settings(settings),
      m_environment(std::move(environment)),
      m_recents(RecentFiles::load(settings)),
      m_toolUsageCounts([&settings] { return settings.toolUsageCounts(); }),
      m_tools(ToolRecords::all(), ToolServices{m_environment.outputs, m_environment.language}, this),
      m_quickActions(new QuickActionCenter(m_environment.outputs, {}, this)),
      m_intake(new BackgroundWork(BackgroundWork::Lane::light, this)),
      m_updater(updater.release()),
      m_probes(new FileProbes(this))
{
    // The unique_ptr gave up ownership in the initialiser list; from here the QObject parent
    // deletes the updater. It is used unchecked, so it must not be null.
    m_updater->setParent(this);

    connect(&m_settings, &Settings::changed, this, [this](const QString &key) {
        if (key == Settings::toolUsageCountsKey())
            Q_EMIT toolUsageCountsChanged();
    });
    // A runner may start or finish while another tool is open, so the flags follow every runner,
    // not just the selected one.
    for (JobRunner *runner : m_tools.runners()) {
        connect(runner, &JobRunner::isRunningChanged, this, &AppModel::refreshRunFlags);
        connect(runner, &JobRunner::isFinishedChanged, this, &AppModel::refreshRunFlags);
    }
    // The centre never keeps the model alive, and a hook that outlives the model does nothing.
    QPointer<AppModel> self(this);
    m_quickActions->setOnSuccess([self](const QString &toolId, const QList<QuickActionOutput> &outputs) {
        if (self)
            self->noteQuickActionSuccess(toolId, outputs);
    });
}

// The probes still running stop as their tokens fire, with the file probes; nothing waits for them.
AppModel::~AppModel() = default;

void AppModel::setHelperPrograms(const HelperPrograms &programs)
{
    m_tools.setHelperPrograms(programs);
    m_quickActions->setHelperPrograms(programs);
}

void AppModel::setSelectedToolID(const QString &id)
{
    if (m_selectedToolID == id)
        return;
    m_selectedToolID = id;
    Q_EMIT selectedToolIDChanged();
    // Runs after the signal, so the flags are brought up to date only once direct listeners have
    // handled the change of tool.
    refreshRunFlags();
}

void AppModel::setFiles(const QList<FileItem> &files)
{
    if (m_files == files)
        return;
    m_files = files;
    // Comes after the assignment, because which files have left is judged against the new list.
    forgetProbesOfRemovedFiles();
    Q_EMIT filesChanged();
    refreshRunFlags();
}

void AppModel::setScannedFolder(const QUrl &folder)
{
    if (m_scannedFolder == folder)
        return;
    m_scannedFolder = folder;
    Q_EMIT scannedFolderChanged();
}

void AppModel::setInspectorVisible(bool visible)
{
    if (m_inspectorVisible == visible)
        return;
    m_inspectorVisible = visible;
    Q_EMIT inspectorVisibleChanged();
}

void AppModel::setSidebarVisible(bool visible)
{
    if (m_sidebarVisible == visible)
        return;
    m_sidebarVisible = visible;
    Q_EMIT sidebarVisibleChanged();
}

void AppModel::setSearchPresented(bool presented)
{
    if (m_isSearchPresented == presented)
        return;
    m_isSearchPresented = presented;
    Q_EMIT isSearchPresentedChanged();
}

void AppModel::showSearch()
{
    // Cleared first, so that the panel never opens showing the previous query. If it is already
    // open, only the query changes.
    setSearchQuery(QString());
    setSearchPresented(true);
}

void AppModel::setSearchQuery(const QString &query)
{
    if (m_searchQuery == query)
        return;
    m_searchQuery = query;
    Q_EMIT searchQueryChanged();
}

void AppModel::setToolUsageCounts(UsageCountsProvider provider)
{
    // Functions cannot be compared, hence no check for a change. The provider must not be empty:
    // toolUsageCounts() calls it without testing.
    m_toolUsageCounts = std::move(provider);
    Q_EMIT toolUsageCountsChanged();
}

void AppModel::setOpenMainWindow(std::function<void()> opener)
{
    m_openMainWindow = std::move(opener);
    Q_EMIT openMainWindowChanged();
}

void AppModel::setMenuBarDrop(const std::optional<MenuBarDrop> &drop)
{
    if (m_menuBarDrop == drop)
        return;
    m_menuBarDrop = drop;
    Q_EMIT menuBarDropChanged();
}

void AppModel::setShowFileManagerTip(bool shown)
{
    if (m_showFileManagerTip == shown)
        return;
    m_showFileManagerTip = shown;
    Q_EMIT showFileManagerTipChanged();
}

void AppModel::updateDrag(const DragInfo &drag)
{
    // With no drag under way the optional is empty and unequal to any DragInfo, so the first
    // update always notifies.
    if (m_drag == drag)
        return;
    m_drag = drag;
    Q_EMIT dragChanged();
}

void AppModel::endDrag()
{
    if (!m_drag)
        return;
    m_drag.reset();
    Q_EMIT dragChanged();
}

void AppModel::setQuickActionHudFactory(QuickActionHudFactory factory)
{
    m_hudFactory = std::move(factory);
}

QuickActionHud *AppModel::ensureQuickActionHUD()
{
    // Once a HUD exists it is returned as it is, so a factory installed later has no effect on it.
    // A factory that returns null leaves m_hud empty, and the next call tries again.
    if (m_hud || !m_hudFactory)
        return m_hud.get();
    m_hud = m_hudFactory(*m_quickActions);
    if (!m_hud)
        return nullptr;
    m_hud->observe();
    Q_EMIT quickActionHudChanged();
    return m_hud.get();
}

void AppModel::noteSuccessfulJob()
{
    // A batch whose every item failed records nothing and is no reason to invite the user.
    if (recordRecents() > 0)
        decideFileManagerTip();
}

void AppModel::noteQuickActionSuccess(const QString &toolId, const QList<QuickActionOutput> &outputs)
{
    QList<RecentFile> entries;
    for (const QuickActionOutput &output : outputs) {
        entries.append(RecentFile{output.source.displayName(), output.source.url, output.result.outputURL,
                                  toolId, output.result.outputBytes, QDateTime::currentDateTimeUtc()});
    }
    // Returning here also keeps the tip's single decision for a later action that did produce
    // something.
    if (entries.isEmpty())
        return;
    addRecents(entries);
    decideFileManagerTip();
}

void AppModel::decideFileManagerTip()
{
    if (m_fileManagerTipResolved)
        return;
    // Set before the checks and whatever their outcome: if the tip is not due now, later successes
    // in this run do not ask again.
    m_fileManagerTipResolved = true;
    const bool dismissedBefore = m_settings.value(Settings::fileManagerTipShownKey(), false).toBool();
    // Without a file manager the entries can go into, there is nothing to invite the user to.
    if (!dismissedBefore && !m_environment.fileManagerIntegrationEnabled()
        && m_environment.fileManagerIntegrationSupported())
        setShowFileManagerTip(true);
}

void AppModel::dismissFileManagerTip()
{
    setShowFileManagerTip(false);
    // Only a dismissal is remembered. A tip that was shown but left alone does not set the key, so
    // it can be offered again in a later run.
    m_settings.setValue(Settings::fileManagerTipShownKey(), true);
}

void AppModel::enableFileManagerIntegration()
{
    m_environment.installFileManagerIntegration();
    dismissFileManagerTip();
}

int AppModel::recordRecents()
{
    const std::optional<Tool> tool = selectedTool();
    if (!tool)
        return 0;
    const JobRunner *toolRunner = runner(tool->id);
    if (!toolRunner || !toolRunner->isFinished())
        return 0;
    QList<RecentFile> entries;
    for (const JobRunner::Item &item : toolRunner->items()) {
        // Items without a result, such as failed ones, are passed over: a batch of five with two
        // failures adds three entries and returns 3.
        const std::optional<FileResult> result = item.state.result();
        if (!result)
            continue;
        entries.append(RecentFile{item.source.displayName(), item.source.url, result->outputURL, tool->id,
                                  result->outputBytes, QDateTime::currentDateTimeUtc()});
    }
    addRecents(entries);
    return int(entries.size());
}

void AppModel::addRecents(const QList<RecentFile> &entries)
{
    // recordRecents() may pass an empty list when nothing succeeded; this avoids a needless signal
    // and save.
    if (entries.isEmpty())
        return;
    m_recents = RecentFiles::adding(entries, m_recents);
    Q_EMIT recentsChanged();
    RecentFiles::save(m_recents, m_settings);
}

void AppModel::openRecent(const RecentFile &entry)
{
    // Checked at the moment of opening, since the output may have been moved or deleted after it
    // was recorded.
    const QFileInfo output(entry.output.toLocalFile());
    receive({output.isFile() ? entry.output : entry.source}, false);
}
