#pragma once

#include <QMutex>
#include <QString>

#include <functional>
#include <optional>

/// What a tool needs of the machine before it can be opened. `translationEngine` and `languageModel` are met
/// when the language layer reports that engine available; until a probe is installed they are unmet.
enum class ToolRequirement { none, translationEngine, languageModel };

/// The availability probes of the engine requirements, held by the application's services: the language
/// layer installs its probes at start-up, tests install their own on an object of their own. Every member
/// is safe from any thread.
class ToolRequirementProbes {
public:
    /// Answers whether an engine is available right now. Called on whatever thread evaluates a requirement,
    /// so it must be thread-safe and quick (a cached answer, not a load).
    using AvailabilityProbe = std::function<bool()>;

    /// Installs the probe for `requirement` (ignored for `none`); an empty probe makes the requirement unmet
    /// again.
    void setAvailabilityProbe(ToolRequirement requirement, AvailabilityProbe probe);

    /// `none` always; the engine requirements when their probe is installed and answers true.
    bool isSatisfied(ToolRequirement requirement) const;

private:
    mutable QMutex m_mutex;
    AvailabilityProbe m_translationEngine;
    AvailabilityProbe m_languageModel;
};

namespace ToolRequirements {

/// The sidebar badge of an unmet requirement: "Translation", "Local model"; nothing for `none`.
std::optional<QString> badge(ToolRequirement requirement);

/// The sentence shown in place of the tool's stage: "Needs a translation engine.",
/// "Needs a local language model."; nothing for `none`.
std::optional<QString> unmetMessage(ToolRequirement requirement);

} // namespace ToolRequirements
