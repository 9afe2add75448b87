/*
 * Gives the strips their view of the application: files, selection and runs come from the model,
 * tool support from the requirement probes. The signals connected here all end in one changed(),
 * which carries no detail, so a listener has to read again what it needs. File and selection
 * signals go through a gate that joins them; run and tool-model signals are passed on directly.
 */
#include "UI/Bindings/AppStripContext.h"

#include "App/AI/FindDuplicatesModel.h"
#include "App/AI/TranslateModel.h"
#include "App/AppModel.h"
#include "DesignSystem/Kit/UpdateGate.h"
#include "Model/ToolCatalog.h"
#include "Model/ToolIds.h"

AppStripContext::AppStripContext(AppModel &model, const ToolRequirementProbes &requirements, pv::Desktop &desktop,
                                 QObject *parent)
    : StripContext(parent), m_model(model), m_requirements(requirements), m_desktop(desktop)
{
    // Heard once per turn of the event loop, after the event that brought the files (see AppShellContext).
    auto *changes = new pv::UpdateGate([this] { Q_EMIT changed(); }, this);
    // Three signals share this gate, so a drop that changes both the list and the tool is heard as
    // one change.
    connect(&model, &AppModel::filesChanged, changes, &pv::UpdateGate::request);
    connect(&model, &AppModel::fileUpdated, changes, &pv::UpdateGate::request);
    connect(&model, &AppModel::selectedToolIDChanged, changes, &pv::UpdateGate::request);
    // These two bypass the gate, so changed() can come more than once in a turn.
    connect(&model, &AppModel::isAnyRunActiveChanged, this, &StripContext::changed);
    connect(&model, &AppModel::anyRunFinishedChanged, this, &StripContext::changed);
    // The two tools whose strip shows by their own models' state.
    connect(model.toolModel<TranslateModel>(ToolIds::aiTranslate), &TranslateModel::isFinishedChanged, this, &StripContext::changed);
    // finishedTranslationCount() returns the number of items, so a change of the items matters
    // even when the finished state stays the same.
    connect(model.toolModel<TranslateModel>(ToolIds::aiTranslate), &TranslateModel::itemsChanged, this, &StripContext::changed);
    connect(model.toolModel<FindDuplicatesModel>(ToolIds::aiFindDuplicates), &FindDuplicatesModel::removeOutcomeChanged, this, &StripContext::changed);
}

QList<FileItem> AppStripContext::files() const
{
    return m_model.files();
}

QString AppStripContext::selectedToolId() const
{
    return m_model.selectedToolID();
}

JobRunner *AppStripContext::runner(const QString &toolId) const
{
    return m_model.runner(toolId);
}

bool AppStripContext::isSupported(const QString &toolId) const
{
    const std::optional<Tool> tool = ToolCatalog::tool(toolId);
    // An id the catalog doesn't know gives an empty optional and so false.
    return tool && tool->isSupported(m_requirements);
}

bool AppStripContext::isLanguageModelReady() const
{
    return m_requirements.isSatisfied(ToolRequirement::languageModel);
}

std::optional<int> AppStripContext::finishedTranslationCount() const
{
    const TranslateModel *translate = m_model.toolModel<TranslateModel>(ToolIds::aiTranslate);
    // Empty means there is no finished translation to show, which differs from a finished one with
    // 0 items. The selection is tested too, so a translation that finished earlier doesn't count
    // while another tool is selected.
    if (m_model.selectedToolID() != m_model.toolId(translate) || !translate->isFinished())
        return std::nullopt;
    return int(translate->items().size());
}

bool AppStripContext::hasRemovedDuplicates() const
{
    const FindDuplicatesModel *dupes = m_model.toolModel<FindDuplicatesModel>(ToolIds::aiFindDuplicates);
    // Asks only whether an outcome exists, not what it says, and only while the duplicates tool is
    // the selected one.
    return m_model.selectedToolID() == m_model.toolId(dupes) && dupes->removeOutcome().has_value();
}

void AppStripContext::start(const QString &toolId)
{
    m_model.startTool(toolId);
}

void AppStripContext::cancel(const QString &toolId)
{
    m_model.cancelTool(toolId);
}

void AppStripContext::removeFailedFiles(JobRunner &runner)
{
    // The model takes a pointer; coming from a reference, it isn't null here.
    m_model.removeFailedFiles(&runner);
}

pv::Desktop &AppStripContext::desktop()
{
    return m_desktop;
}
