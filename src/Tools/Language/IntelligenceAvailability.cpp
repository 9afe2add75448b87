/*
 * Turns the state a language model reports into a message for the user, or into nothing when the
 * model can answer. Both "no model" and "no engine" go through `missingModel()`, which adds the
 * setup hint; the other failures carry no hint.
 */
#include "Tools/Language/IntelligenceAvailability.h"

#include "Model/ToolRequirement.h"
#include "Tools/Language/LanguageModelLocation.h"
#include "Platform/Language/LanguageModel.h"

#include <utility>

std::optional<QUrl> IntelligenceAvailability::settingsURL()
{
    return std::nullopt;
}

IntelligenceAvailability::Unavailable IntelligenceAvailability::missingModel(std::optional<QString> detail)
{
    // The message is dereferenced unchecked, so `unmetMessage` must have a text for the language
    // model requirement.
    return Unavailable{*ToolRequirements::unmetMessage(ToolRequirement::languageModel), settingsURL(),
                       std::move(detail), LanguageModelLocation::setupHint()};
}

std::optional<IntelligenceAvailability::Unavailable> IntelligenceAvailability::unavailable(const LanguageModel &model)
{
    const LanguageModelAvailability availability = model.availability();
    // An empty reason becomes no detail at all, so the caller never gets a blank detail line.
    const auto detail = availability.reason.isEmpty() ? std::nullopt : std::optional<QString>(availability.reason);
    switch (availability.state) {
    case LanguageModelAvailability::State::available:
        return std::nullopt;
    case LanguageModelAvailability::State::noModel:
        return missingModel();
    case LanguageModelAvailability::State::noEngine:
        return missingModel(detail);
    case LanguageModelAvailability::State::notLoadable:
        return Unavailable{QStringLiteral("The local language model isn't ready — its file couldn't be loaded. "
                                          "Check the model file, then try again."),
                           settingsURL(), detail, std::nullopt};
    }
    // Reached only for a state that no case above handles. With no `default` in the switch,
    // compilers can warn when a new state is left out.
    return Unavailable{QStringLiteral("The local language model isn't available right now."), settingsURL(), detail,
                       std::nullopt};
}
