// Tool selection, the runners of the tools, the sidebar listing and the result status of the application
// model.

#include "App/AppModel.h"

#include "App/Settings.h"
#include "App/SidebarListing.h"
#include "Engine/JobRunner.h"
#include "Model/ToolCatalog.h"

// Keeps the tool selection and derives from it what the sidebar, the top bar and the result
// display show. The selection is stored as an id and looked up in the catalog on demand, so an
// empty id means that no tool is open. The run flags are gathered over all runners, and
// m_canAppendFiles in turn decides whether the intake appends files or replaces them. The result
// queries go through selectedJobRunner, which yields null for tools that have no result title.
std::optional<Tool> AppModel::selectedTool() const
{
    if (m_selectedToolID.isEmpty())
        return std::nullopt;
    return ToolCatalog::tool(m_selectedToolID);
}

void AppModel::select(const Tool &given)
{
    // A copy first: the notices below reach views that may rebuild the list `given` belongs to.
    const Tool tool = given;
    // Edits are committed while the tool they belong to is still selected.
    m_tools.commitPendingEdits();
    // A tool that is not available can be selected, but does not count as used, and its inspector
    // stays hidden.
    if (tool.isAvailable)
        m_settings.recordToolUse(tool.id);
    setSelectedToolID(tool.id);
    setInspectorVisible(tool.isAvailable);
}

void AppModel::goHome()
{
    // Committing comes before the reset of the editors, which could otherwise discard edits still
    // pending.
    m_tools.commitPendingEdits();
    m_tools.resetEditorsOnHome();
    setSelectedToolID({});
    setFiles({});
    setScannedFolder({});
    setInspectorVisible(false);
}

// Selects the first tool listed for the category. The search closes even if the category is empty
// and the selection stays.
void AppModel::jump(ToolCategory category)
{
    setSearchPresented(false);
    const QList<Tool> listed = ToolCatalog::listed(category, ToolCatalog::listsPlannedTools);
    if (!listed.isEmpty())
        select(listed.first());
}

JobRunner *AppModel::runner(const QString &toolId) const
{
    return m_tools.runner(toolId);
}

// Finds the tool by the identity of its model object; an object that belongs to no tool gives an
// empty id.
QString AppModel::toolId(const QObject *model) const
{
    for (const AppModelTools::Entry &entry : m_tools.entries())
        if (entry.model == model)
            return entry.record->id;
    return {};
}

// Never returns null: a missing model or one of the wrong class ends the program through qFatal.
// Callers can therefore cast the result to `type`, which the model's class equals or derives from.
QObject *AppModel::requireToolModel(QLatin1StringView toolId, const QMetaObject &type) const
{
    QObject *model = m_tools.model(QString(toolId));
    if (!model)
        qFatal("AppModel: no tool model for \"%s\" (asked for a %s)", qPrintable(QString(toolId)), type.className());
    if (!model->metaObject()->inherits(&type))
        qFatal("AppModel: the model of \"%s\" is a %s, not a %s", qPrintable(QString(toolId)),
               model->metaObject()->className(), type.className());
    return model;
}

void AppModel::resetRunners()
{
    m_tools.resetRuns();
}

// Recomputes the three flags from scratch and signals only those that differ, so it can be called
// repeatedly without needless notices.
void AppModel::refreshRunFlags()
{
    bool anyFinished = false;
    bool anyRunning = false;
    for (const JobRunner *runner : m_tools.runners()) {
        anyFinished = anyFinished || runner->isFinished();
        anyRunning = anyRunning || runner->isRunning();
    }
    const std::optional<Tool> tool = selectedTool();
    // Three files under an available tool with idle runners allow appending. Once any runner has
    // finished, even that of another tool, this turns false.
    const bool canAppend = tool && tool->isAvailable && !m_files.isEmpty() && !anyFinished && !anyRunning;
    if (m_anyRunFinished != anyFinished) {
        m_anyRunFinished = anyFinished;
        Q_EMIT anyRunFinishedChanged();
    }
    if (m_isAnyRunActive != anyRunning) {
        m_isAnyRunActive = anyRunning;
        Q_EMIT isAnyRunActiveChanged();
    }
    if (m_canAppendFiles != canAppend) {
        m_canAppendFiles = canAppend;
        Q_EMIT canAppendFilesChanged();
    }
}

ToolCategory AppModel::sidebarPrimaryCategory() const
{
    // Only the first file's kind is passed on, so reordering a mixed list can change the primary
    // category.
    return SidebarListing::primaryCategory(
        selectedTool(), m_files.isEmpty() ? std::nullopt : std::optional<FileKind>(m_files.first().kind));
}

bool AppModel::isSidebarExpanded(ToolCategory category) const
{
    // A choice the user made by toggling wins over the default, which expands just the primary
    // category.
    const auto stored = m_sidebarExpansion.constFind(category);
    if (stored != m_sidebarExpansion.cend())
        return stored.value();
    return category == sidebarPrimaryCategory();
}

void AppModel::toggleSidebarCategory(ToolCategory category)
{
    // Stores the opposite of what is shown now. An untouched primary category is open, so its
    // first toggle stores false, and it stays closed while it is primary.
    m_sidebarExpansion.insert(category, !isSidebarExpanded(category));
    Q_EMIT sidebarExpansionChanged();
}

void AppModel::showAllTools(ToolCategory category)
{
    // insert reports whether the category was new, so asking twice signals once.
    if (m_sidebarShowAll.insert(category).second)
        Q_EMIT sidebarShowAllChanged();
}

QList<Tool> AppModel::sidebarTools(ToolCategory category) const
{
    const bool showAll = m_sidebarShowAll.count(category) > 0;
    // Usage counts are fetched only for the shortened listing; with all tools shown an empty hash
    // stands in.
    return SidebarListing::tools(category, showAll, showAll ? QHash<QString, qint64>() : toolUsageCounts(),
                                 m_selectedToolID);
}

int AppModel::sidebarHiddenCount(ToolCategory category) const
{
    const bool showAll = m_sidebarShowAll.count(category) > 0;
    // Passes the same arguments as sidebarTools, so that the count and the listing rest on the
    // same input. Change both together.
    return SidebarListing::hiddenCount(category, showAll,
                                       showAll ? QHash<QString, qint64>() : toolUsageCounts(), m_selectedToolID);
}

JobRunner *AppModel::selectedJobRunner() const
{
    // Only the tools with a result title have a runner the top bar and the strip follow.
    const ToolRecord *record = m_tools.record(m_selectedToolID);
    if (!record || !record->resultTitle)
        return nullptr;
    return runner(m_selectedToolID);
}

bool AppModel::showsResult() const
{
    const JobRunner *selected = selectedJobRunner();
    // A single result needs exactly one item. A finished batch of three fails here but still
    // passes showsFinishedRun.
    return selected && selected->isFinished() && selected->items().size() == 1;
}

bool AppModel::showsFinishedRun() const
{
    const JobRunner *selected = selectedJobRunner();
    return selected && selected->isFinished();
}

std::optional<ResultStatus> AppModel::batchStatus(const JobRunner &runner)
{
    return ResultStatuses::batchStatus(runner);
}

std::optional<ResultStatus> AppModel::resultStatus() const
{
    const JobRunner *selected = selectedJobRunner();
    if (!selected)
        return std::nullopt;
    // The batch status takes precedence; the single status is used only when there is none.
    if (std::optional<ResultStatus> batch = ResultStatuses::batchStatus(*selected))
        return batch;
    // The record is not null here, since selectedJobRunner returns a runner only after finding it.
    return ResultStatuses::singleStatus(*selected, m_tools.record(m_selectedToolID)->resultTitle.value_or(QString()));
}

// Removes failed items from the runner and their source files from the list, leaving the others.
// Without failures nothing is touched.
void AppModel::removeFailedFiles(JobRunner *runner)
{
    // A running batch keeps its items, so its sources must stay listed too.
    if (!runner || runner->isRunning())
        return;
    // Two sets are needed because an item in the runner has its own id, distinct from that of the
    // file it was made from.
    QSet<QUuid> failedItems;
    QSet<QUuid> failedSources;
    for (const JobRunner::Item &item : runner->items()) {
        if (item.state.isFailed()) {
            failedItems.insert(item.id);
            failedSources.insert(item.source.id);
        }
    }
    if (failedItems.isEmpty())
        return;
    runner->removeItems(failedItems);
    QList<FileItem> kept;
    for (const FileItem &file : std::as_const(m_files)) {
        if (!failedSources.contains(file.id))
            kept.append(file);
    }
    // Unlike removeFiles, this does not call resetRunners: the runner was already trimmed above
    // and its other items are to remain.
    setFiles(kept);
}
