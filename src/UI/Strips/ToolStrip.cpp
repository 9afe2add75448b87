/*
 * Decides whether the selected tool gets a strip and swaps the fitting one in. `stateOf` gathers
 * the facts and `isVisible` judges them, while `refresh` picks the widget: an empty one, the batch
 * done face or the registered strip. The two answer separately: `refresh` looks at neither file
 * count nor language model, so a strip can be built while `isVisible` says no. `refresh` runs at
 * construction, on each change of the context and when the followed runner's finished state
 * changes.
 */
#include "UI/Strips/ToolStrip.h"

#include "UI/Strips/BatchDoneStrip.h"
#include "UI/Strips/StripContext.h"

#include "DesignSystem/Kit/SwapHost.h"
#include "App/Records/ToolRecords.h"
#include "Engine/JobRunner.h"
#include "Model/ToolCatalog.h"

#include <QDebug>
#include <QVBoxLayout>

namespace {

/// Whether the record of `toolId` gives it a control strip.
bool hasStrip(const QString &toolId)
{
    const ToolRecord *record = ToolRecords::find(toolId);
    return record && record->hasStrip;
}

/// Tools whose finished runner shows the batch done face in place of their own strip.
bool endsOnBatchDone(const QString &toolId)
{
    const ToolRecord *record = ToolRecords::find(toolId);
    return record && record->endsOnBatchDone;
}

} // namespace

std::optional<ToolStripRegistry::Factory> ToolStripRegistry::factory(const QString &toolId) const
{
    const auto found = m_factories.constFind(toolId);
    if (found == m_factories.constEnd())
        return std::nullopt;
    // A copy of the factory leaves the registry, so a later `add` does not disturb one already
    // handed out.
    return *found;
}

QStringList ToolStripRegistry::toolIds() const
{
    // Hash keys come in no fixed order; sorting makes the result repeatable.
    QStringList ids = m_factories.keys();
    ids.sort();
    return ids;
}

bool ToolStrip::isVisible(const State &state)
{
    if (state.toolId.isEmpty() || !state.isAvailable || !state.isSupported || !state.hasStrip)
        return false;
    if (state.needsLanguageModel && !state.isLanguageModelReady)
        return false;
    // A finished translation settles the answer before the runner is looked at: one item hides the
    // strip, two show it.
    if (state.finishedTranslationCount)
        return *state.finishedTranslationCount >= 2;
    if (state.hasRemovedDuplicates)
        return false;
    if (!state.runner)
        return state.fileCount > 0;
    if (state.runner->isFinished)
        return state.runner->itemCount >= 2;
    // A running job keeps its strip even when the file list is empty.
    return state.fileCount > 0 || state.runner->isRunning;
}

ToolStrip::State ToolStrip::stateOf(const StripContext &context)
{
    State state;
    state.toolId = context.selectedToolId();
    state.fileCount = int(context.files().size());
    // The defaults are enough here, as `isVisible` rejects an empty identifier first.
    if (state.toolId.isEmpty())
        return state;
    // A tool the catalog does not know stays unavailable, so its strip is hidden.
    if (const std::optional<Tool> tool = ToolCatalog::tool(state.toolId)) {
        state.isAvailable = tool->isAvailable;
        state.needsLanguageModel = tool->requirement == ToolRequirement::languageModel;
    }
    state.hasStrip = hasStrip(state.toolId);
    state.isSupported = context.isSupported(state.toolId);
    state.isLanguageModelReady = context.isLanguageModelReady();
    if (const JobRunner *runner = context.runner(state.toolId))
        state.runner = State::Runner{runner->isFinished(), runner->isRunning(), int(runner->items().size())};
    state.finishedTranslationCount = context.finishedTranslationCount();
    state.hasRemovedDuplicates = context.hasRemovedDuplicates();
    return state;
}

ToolStrip::ToolStrip(StripContext &context, const ToolStripRegistry &registry, QWidget *parent)
    : QWidget(parent), m_context(context), m_registry(registry)
{
    setObjectName(QStringLiteral("toolStrip"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_host = new pv::SwapHost(this);
    m_host->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    layout->addWidget(m_host);
    connect(&context, &StripContext::changed, this, &ToolStrip::refresh);
    refresh();
}

QWidget *ToolStrip::currentStrip() const { return m_host->current(); }

void ToolStrip::followRunner(JobRunner *runner)
{
    if (runner == m_followed)
        return;
    // Without this the old runner's signal would go on calling `refresh`. The pointer is null once
    // that runner is destroyed, and Qt has then dropped the connection itself.
    if (m_followed)
        disconnect(m_followed, nullptr, this, nullptr);
    m_followed = runner;
    if (runner)
        connect(runner, &JobRunner::isFinishedChanged, this, &ToolStrip::refresh);
}

void ToolStrip::refresh()
{
    const QString id = m_context.selectedToolId();
    const std::optional<Tool> tool = id.isEmpty() ? std::nullopt : ToolCatalog::tool(id);
    JobRunner *runner = tool ? m_context.runner(id) : nullptr;
    // This stands before the early returns so that a runner left behind is let go even when the
    // new tool shows no strip.
    followRunner(endsOnBatchDone(id) ? runner : nullptr);

    if (!tool || !tool->isAvailable || !m_context.isSupported(id) || !hasStrip(id)) {
        m_host->show(QStringLiteral("none"), [](QWidget *parent) { return new QWidget(parent); });
        return;
    }
    StripContext &context = m_context;
    if (endsOnBatchDone(id) && runner && runner->isFinished()) {
        // The suffix gives the done face a key of its own, apart from the tool's own strip under
        // the plain identifier.
        m_host->show(id + QStringLiteral("/done"),
                     [&context, runner](QWidget *parent) { return new BatchDoneStrip(context, runner, parent); });
        return;
    }
    if (const std::optional<ToolStripRegistry::Factory> own = m_registry.factory(id)) {
        m_host->show(id, [&context, own](QWidget *parent) { return (*own)(context, parent); });
        return;
    }
    // Every family registers its tools' strips at start-up (a test walks the records against them), so a
    // missing one is a programming error: say so, and show no strip rather than a strip that cannot start.
    qWarning().noquote() << QStringLiteral("\"%1\" has no control strip registered.").arg(id);
    m_host->show(QStringLiteral("none"), [](QWidget *parent) { return new QWidget(parent); });
}
