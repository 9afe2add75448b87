/*
 * Keeps one stage factory per tool identifier and hands out copies; adding an identifier again
 * replaces its factory.
 */
#include "UI/Shell/ToolStageRegistry.h"

void ToolStageRegistry::add(const QString &toolId, Factory factory)
{
    m_factories.insert(toolId, std::move(factory));
}

std::optional<ToolStageRegistry::Factory> ToolStageRegistry::factory(const QString &toolId) const
{
    const auto found = m_factories.constFind(toolId);
    if (found == m_factories.constEnd())
        return std::nullopt;
    return *found;
}

QStringList ToolStageRegistry::toolIds() const
{
    QStringList ids = m_factories.keys();
    // QHash keeps no defined order, so sorting makes the result repeatable.
    ids.sort();
    return ids;
}
