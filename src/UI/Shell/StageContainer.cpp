/*
 * Decides which view fills the main area and swaps it when the selection or a tool's support
 * changes. refresh gathers the facts for the selected identifier with selectionOf, lets choose
 * turn them into one of three choices, and hands the swap host a key and a builder. The key
 * carries everything that should force a new view, so a signal that changes nothing relevant
 * leaves the current one in place. showsToolScreen runs the same two steps without building, so
 * its answer agrees with what refresh would show.
 */
#include "UI/Shell/StageContainer.h"

#include "UI/Shell/ComingSoonView.h"
#include "UI/Shell/HomeView.h"
#include "UI/Shell/ShellContext.h"
#include "UI/Shell/ToolStageRegistry.h"
#include "UI/Strips/StripContext.h"

#include "DesignSystem/Kit/FocusReveal.h"
#include "DesignSystem/Kit/SwapHost.h"
#include "Model/ToolCatalog.h"
#include "Model/ToolRequirement.h"

#include <QLoggingCategory>
#include <QVBoxLayout>

namespace {

Q_LOGGING_CATEGORY(lcStages, "pellovane.stages")

QString keyWord(StageContainer::Choice choice)
{
    switch (choice) {
    case StageContainer::Choice::home: return QStringLiteral("home");
    case StageContainer::Choice::comingSoon: return QStringLiteral("soon");
    case StageContainer::Choice::ownStage: return QStringLiteral("stage");
    }
    return {};
}

/// Whether the coming-soon view should give the requirement's sentence rather than "Coming soon".
bool showsUnmetRequirement(const StageContainer::Selection &selection)
{
    // A planned tool gives false even when its requirement is unmet too: being unavailable comes
    // first, and the view then says "Coming soon".
    return selection.tool && selection.tool->isAvailable && !selection.isSupported;
}

} // namespace

// The order of the tests matters. An empty identifier settles on home before the tool is looked
// at, and the language-model exception comes before the general test that sends every unsupported
// tool to the coming-soon view. Example: an available but unsupported language tool with a
// registered stage gives ownStage; without a registered stage it falls through to comingSoon.
StageContainer::Choice StageContainer::choose(const Selection &selection)
{
    if (selection.toolId.isEmpty())
        return Choice::home;
    if (selection.tool && selection.tool->isAvailable && !selection.isSupported && selection.needsLanguageModel
        && selection.hasOwnStage)
        return Choice::ownStage;
    if (!selection.tool || !selection.tool->isAvailable || !selection.isSupported)
        return Choice::comingSoon;
    return selection.hasOwnStage ? Choice::ownStage : Choice::comingSoon;
}

QStringList StageContainer::checkCatalogue(const ToolStageRegistry &registry)
{
    QStringList missing;
    for (const QString &id : registry.toolIds()) {
        if (!ToolCatalog::tool(id) && !missing.contains(id)) {
            qCWarning(lcStages).noquote() << QStringLiteral("The stage table names \"%1\", which is no tool of the "
                                                            "catalogue; it can never be shown.")
                                                 .arg(id);
            missing << id;
        }
    }
    return missing;
}

StageContainer::StageContainer(ShellContext &shell, StageContext &stage, StripContext &strips,
                               StageServices services, const ToolStageRegistry &registry, QWidget *parent)
    : QWidget(parent), m_shell(shell), m_stage(stage), m_strips(strips), m_services(services), m_registry(registry),
      m_host(new pv::SwapHost(this))
{
    setObjectName(QStringLiteral("stageContainer"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_host);
    // A stage's control that takes the focus while scrolled out of its card comes into sight.
    new pv::FocusReveal(this);
    // Only the warnings matter here; the returned list is dropped, and an unknown identifier does
    // not stop the construction.
    checkCatalogue(registry);
    connect(&shell, &ShellContext::selectionChanged, this, &StageContainer::refresh);
    // The strips' context also says when a tool's support may have changed.
    connect(&strips, &StripContext::changed, this, &StageContainer::refresh);
    // The signals report later changes only, so the first view has to be requested here.
    refresh();
}

StageContainer::Selection StageContainer::selectionOf(const QString &toolId) const
{
    Selection selection;
    selection.toolId = toolId;
    // With no tool selected the other fields keep their defaults, and neither the strips nor the
    // registry is asked about an empty identifier.
    if (toolId.isEmpty())
        return selection;
    selection.tool = ToolCatalog::tool(toolId);
    selection.isSupported = m_strips.isSupported(toolId);
    selection.hasOwnStage = m_registry.contains(toolId);
    // Stays false for an identifier the catalogue does not know, because the requirement is read
    // only when a row was found.
    selection.needsLanguageModel = selection.tool && (selection.tool->requirement == ToolRequirement::languageModel
                                                      || selection.tool->requirement == ToolRequirement::translationEngine);
    return selection;
}

bool StageContainer::showsToolScreen(const QString &toolId) const
{
    return choose(selectionOf(toolId)) == Choice::ownStage;
}

QWidget *StageContainer::currentStage() const { return m_host->current(); }

void StageContainer::refresh()
{
    const Selection selection = selectionOf(m_shell.selectedToolId());
    const Choice choice = choose(selection);
    QString key = keyWord(choice) + QLatin1Char(':') + selection.toolId;
    // Support can change while the same tool stays on the coming-soon view. For a tool "x" without
    // a stage the key then goes from "soon:x/unmet" to "soon:x", which replaces the requirement's
    // sentence; without the suffix the old text would stay.
    if (choice == Choice::comingSoon && showsUnmetRequirement(selection))
        key += QStringLiteral("/unmet");
    m_host->show(key, [this, choice, selection](QWidget *parent) { return build(choice, selection, parent); });
}

QWidget *StageContainer::build(Choice choice, const Selection &selection, QWidget *parent)
{
    switch (choice) {
    case Choice::home: return new HomeView(m_shell, parent);
    case Choice::ownStage: {
        // choose returns ownStage only when the catalogue row is present and a stage is
        // registered, so both optionals dereferenced here hold a value. `inputs` is a local: a
        // factory must copy what its stage keeps, not hold on to the reference.
        const ToolStageInputs inputs{*selection.tool, m_stage, m_strips.runner(selection.toolId), m_services};
        return (*m_registry.factory(selection.toolId))(inputs, parent);
    }
    case Choice::comingSoon: break;
    }

    if (!selection.tool) {
        qCWarning(lcStages).noquote()
            << QStringLiteral("\"%1\" was selected but is no tool of the catalogue.").arg(selection.toolId);
        Tool unknown;
        unknown.id = selection.toolId;
        unknown.name = selection.toolId;
        unknown.symbol = QStringLiteral("exclamationmark.triangle");
        return new ComingSoonView(unknown, true, parent);
    }
    return new ComingSoonView(*selection.tool, !showsUnmetRequirement(selection), parent);
}
