#pragma once

#include "UI/Stage/StageServices.h"

#include "Model/Tool.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class JobRunner;
class QWidget;
class StageContext;

/// What a tool's own stage is built from. The context, the runner and the services outlive the stage.
struct ToolStageInputs {
    /// The selected tool's catalogue row.
    Tool tool;
    StageContext &context;
    /// The tool's runner, or null for a tool without one.
    JobRunner *runner = nullptr;
    StageServices services;
};

/// The stages the tool families provide, by tool identifier. Filled once at start-up, before the stage
/// container is built; read on the GUI thread.
class ToolStageRegistry {
public:
    /// Builds a tool's stage as a child of `parent`.
    using Factory = std::function<QWidget *(const ToolStageInputs &inputs, QWidget *parent)>;

    /// Registers (or replaces) the stage of `toolId`.
    void add(const QString &toolId, Factory factory);
    /// The stage of `toolId`, or nothing.
    std::optional<Factory> factory(const QString &toolId) const;
    bool contains(const QString &toolId) const { return m_factories.contains(toolId); }
    /// Every registered identifier, sorted.
    QStringList toolIds() const;

private:
    QHash<QString, Factory> m_factories;
};
