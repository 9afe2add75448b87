#pragma once

#include "UI/Stage/StageServices.h"

#include "Model/Tool.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class ShellContext;
class StageContext;
class StripContext;
class ToolStageRegistry;

namespace pv {
class SwapHost;
}

/// The main area of the main window, the one place that maps a tool to its stage: the home view while no
/// tool is selected; the coming-soon view for a planned tool, for a tool whose requirement is unmet (with
/// the requirement's sentence) and for a tool with no stage yet; the tool's registered stage (also for a
/// language tool whose model is missing: that stage shows why, and follows the model when it comes). A new
/// selection builds a new stage, so view state resets on every switch while model state stays in the models.
/// A control of the stage that takes the keyboard focus is scrolled into sight in every scroll area around it.
/// GUI thread; the contexts, the services and the registry must outlive it.
class StageContainer final : public QWidget {
    Q_OBJECT

public:
    enum class Choice { home, comingSoon, ownStage };

    /// What the choice reads of the application for one tool identifier.
    struct Selection {
        /// Empty: no tool is selected.
        QString toolId;
        /// The catalogue row; absent for an identifier the catalogue does not know.
        std::optional<Tool> tool;
        bool isSupported = false;
        bool hasOwnStage = false;
        /// The tool needs the local language model (or the translation engine over it): its own stage says
        /// why it cannot run and where the model file goes, and shows itself once it can.
        bool needsLanguageModel = false;
    };

    /// What the main area shows for `selection` (pure).
    static Choice choose(const Selection &selection);

    /// Logs (as a warning) every identifier of `registry` that names no catalogue row, and returns them; the
    /// program goes on. The constructor runs it once.
    static QStringList checkCatalogue(const ToolStageRegistry &registry);

    StageContainer(ShellContext &shell, StageContext &stage, StripContext &strips, StageServices services,
                   const ToolStageRegistry &registry, QWidget *parent = nullptr);

    /// What `toolId` would find in the application now.
    Selection selectionOf(const QString &toolId) const;
    /// Whether `toolId` shows its own stage rather than home or the coming-soon view: the main column shows
    /// the strip only then. No side effects.
    bool showsToolScreen(const QString &toolId) const;

    /// The view shown now.
    QWidget *currentStage() const;

private:
    void refresh();
    QWidget *build(Choice choice, const Selection &selection, QWidget *parent);

    ShellContext &m_shell;
    StageContext &m_stage;
    StripContext &m_strips;
    StageServices m_services;
    const ToolStageRegistry &m_registry;
    pv::SwapHost *m_host;
};
