#include "UI/Bindings/AppShellContext.h"

#include "App/AppModel.h"
#include "DesignSystem/Kit/UpdateGate.h"
#include "App/AppServices.h"
#include "Engine/JobRunner.h"
#include "Model/ToolCatalog.h"

AppShellContext::AppShellContext(AppModel &model, AppServices &services, QObject *parent)
    : ShellContext(parent), m_model(model), m_services(services)
{
    connect(&model, &AppModel::recentsChanged, this, &ShellContext::recentsChanged);
    // A drop changes the list and often the tool in one go, and probe results arrive one file at a time,
    // often thousands in one pass of the event loop: the views hear of them once, in the next turn, so the
    // event that brought the files ends before the views rebuild. Probe results are told apart, as most of
    // the shell (the sidebar above all) depends on the list, not on the facts of its files.
    auto *files = new pv::UpdateGate([this] { Q_EMIT filesChanged(); }, this);
    connect(&model, &AppModel::filesChanged, files, &pv::UpdateGate::request);
    auto *facts = new pv::UpdateGate([this] { Q_EMIT fileFactsChanged(); }, this);
    connect(&model, &AppModel::fileUpdated, facts, &pv::UpdateGate::request);
    auto *selection = new pv::UpdateGate(
        [this] {
            Q_EMIT selectionChanged();
            Q_EMIT runStateChanged();
        },
        this);
    connect(&model, &AppModel::selectedToolIDChanged, selection, &pv::UpdateGate::request);
    // Choosing a tool counts a use and may open its group: the sidebar rebuilds once, with the rest.
    auto *sidebar = new pv::UpdateGate([this] { Q_EMIT sidebarChanged(); }, this);
    connect(&model, &AppModel::sidebarExpansionChanged, sidebar, &pv::UpdateGate::request);
    connect(&model, &AppModel::sidebarShowAllChanged, sidebar, &pv::UpdateGate::request);
    connect(&model, &AppModel::toolUsageCountsChanged, sidebar, &pv::UpdateGate::request);
    connect(&model, &AppModel::searchQueryChanged, this, &ShellContext::searchChanged);
    connect(&model, &AppModel::isSearchPresentedChanged, this, &ShellContext::searchChanged);
    connect(&model, &AppModel::sidebarVisibleChanged, this, &ShellContext::sidebarVisibilityChanged);
    connect(&model, &AppModel::isAnyRunActiveChanged, this, &ShellContext::runStateChanged);
    // The selected tool's own batch finishing or being reset changes the status even while another
    // tool's finished batch keeps `anyRunFinished` up.
    for (const Tool &tool : ToolCatalog::all()) {
        if (JobRunner *runner = model.runner(tool.id)) {
            connect(runner, &JobRunner::isFinishedChanged, this, &ShellContext::runStateChanged);
            connect(runner, &JobRunner::isRunningChanged, this, &ShellContext::runStateChanged);
        }
    }
}

QList<ShellContext::Recent> AppShellContext::recents() const
{
    QList<Recent> recents;
    for (const RecentFile &entry : m_model.recents())
        recents.append({entry.source, entry.output, entry.sourceName, entry.summary()});
    return recents;
}

QList<FileItem> AppShellContext::files() const
{
    return m_model.files();
}

QString AppShellContext::selectedToolId() const
{
    return m_model.selectedToolID();
}

bool AppShellContext::isSupported(const Tool &tool) const
{
    return tool.isSupported(m_services.requirements());
}

bool AppShellContext::isSidebarExpanded(ToolCategory category) const
{
    return m_model.isSidebarExpanded(category);
}

QList<Tool> AppShellContext::sidebarTools(ToolCategory category) const
{
    return m_model.sidebarTools(category);
}

int AppShellContext::sidebarHiddenCount(ToolCategory category) const
{
    return m_model.sidebarHiddenCount(category);
}

QList<Tool> AppShellContext::mostUsedTools(int limit) const
{
    return m_services.toolUsage().topTools(limit);
}

QString AppShellContext::searchQuery() const
{
    return m_model.searchQuery();
}

bool AppShellContext::isSearchPresented() const
{
    return m_model.isSearchPresented();
}

ThumbnailCache &AppShellContext::thumbnails()
{
    return m_services.thumbnails();
}

bool AppShellContext::sidebarVisible() const
{
    return m_model.sidebarVisible();
}

bool AppShellContext::showsFinishedRun() const
{
    return m_model.showsFinishedRun();
}

bool AppShellContext::isAnyRunActive() const
{
    return m_model.isAnyRunActive();
}

std::optional<ResultStatus> AppShellContext::resultStatus() const
{
    return m_model.resultStatus();
}

bool AppShellContext::isLanguageModelReady() const
{
    return m_services.requirements().isSatisfied(ToolRequirement::languageModel);
}

void AppShellContext::select(const Tool &tool)
{
    m_model.select(tool);
}

void AppShellContext::openRecent(const Recent &recent)
{
    for (const RecentFile &entry : m_model.recents()) {
        if (entry.output == recent.output) {
            m_model.openRecent(entry);
            return;
        }
    }
}

void AppShellContext::toggleSidebarCategory(ToolCategory category)
{
    m_model.toggleSidebarCategory(category);
}

void AppShellContext::showAllTools(ToolCategory category)
{
    m_model.showAllTools(category);
}

void AppShellContext::setSearchQuery(const QString &query)
{
    m_model.setSearchQuery(query);
}

void AppShellContext::setSearchPresented(bool presented)
{
    m_model.setSearchPresented(presented);
}

void AppShellContext::presentOpenPanel()
{
    m_model.presentOpenPanel();
}

void AppShellContext::clearFiles()
{
    m_model.clearFiles();
}

void AppShellContext::sortFiles(FileSort sort)
{
    m_model.sortFiles(sort);
}
