#include "Model/ToolRequirement.h"

#include <QMutex>
#include <QMutexLocker>

namespace ToolRequirements {
namespace {

struct Probes {
    QMutex mutex;
    AvailabilityProbe translationEngine;
    AvailabilityProbe languageModel;
};

Probes &probes()
{
    static Probes instance;
    return instance;
}

} // namespace

void setAvailabilityProbe(ToolRequirement requirement, AvailabilityProbe probe)
{
    Probes &all = probes();
    const QMutexLocker lock(&all.mutex);
    switch (requirement) {
    case ToolRequirement::none: break;
    case ToolRequirement::translationEngine: all.translationEngine = std::move(probe); break;
    case ToolRequirement::languageModel: all.languageModel = std::move(probe); break;
    }
}

bool isSatisfied(ToolRequirement requirement)
{
    AvailabilityProbe probe;
    {
        Probes &all = probes();
        const QMutexLocker lock(&all.mutex);
        switch (requirement) {
        case ToolRequirement::none: return true;
        case ToolRequirement::translationEngine: probe = all.translationEngine; break;
        case ToolRequirement::languageModel: probe = all.languageModel; break;
        }
    }
    // Called outside the lock so a probe may itself consult requirements without deadlocking.
    return probe && probe();
}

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
