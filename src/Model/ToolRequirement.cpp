/*
 * Keeps one availability probe for each engine requirement and answers whether a requirement is
 * met by running its probe at the moment of asking, so no answer is remembered between calls. The
 * mutex guards the two stored probes, not their execution. The texts further down depend on the
 * requirement alone and do not check whether it is met.
 */
#include "Model/ToolRequirement.h"

#include <QMutexLocker>

void ToolRequirementProbes::setAvailabilityProbe(ToolRequirement requirement, AvailabilityProbe probe)
{
    const QMutexLocker lock(&m_mutex);
    switch (requirement) {
    case ToolRequirement::none: break;
    case ToolRequirement::translationEngine: m_translationEngine = std::move(probe); break;
    case ToolRequirement::languageModel: m_languageModel = std::move(probe); break;
    }
}

bool ToolRequirementProbes::isSatisfied(ToolRequirement requirement) const
{
    // A copy keeps the callable alive when another thread replaces the stored probe during the
    // call; left empty, it makes the answer false.
    AvailabilityProbe probe;
    {
        const QMutexLocker lock(&m_mutex);
        switch (requirement) {
        case ToolRequirement::none: return true;
        case ToolRequirement::translationEngine: probe = m_translationEngine; break;
        case ToolRequirement::languageModel: probe = m_languageModel; break;
        }
    }
    // Called outside the lock so a probe may itself consult requirements without deadlocking.
    return probe && probe();
}

namespace ToolRequirements {

std::optional<QString> badge(ToolRequirement requirement)
{
    switch (requirement) {
    case ToolRequirement::none: return std::nullopt;
    case ToolRequirement::translationEngine: return QStringLiteral("Translation");
    case ToolRequirement::languageModel: return QStringLiteral("Local model");
    }
    return std::nullopt;
}

std::optional<QString> unmetMessage(ToolRequirement requirement)
{
    switch (requirement) {
    case ToolRequirement::none: return std::nullopt;
    case ToolRequirement::translationEngine: return QStringLiteral("Needs a translation engine.");
    case ToolRequirement::languageModel: return QStringLiteral("Needs a local language model.");
    }
    return std::nullopt;
}

} // namespace ToolRequirements
