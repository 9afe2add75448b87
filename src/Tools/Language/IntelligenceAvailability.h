#pragma once

#include <QString>
#include <QUrl>

#include <optional>

class LanguageModel;

/// Whether the language tools can run now and, when they cannot, what to tell the user. Asks the model
/// afresh on every call and caches nothing; any thread (checking a model file may read its header and
/// vocabulary, so screens call it off the GUI thread).
namespace IntelligenceAvailability {

/// Why the tools cannot run: a whole sentence for the user, the settings link that fixes it (no settings
/// pane exists here, so always none), the loader's reason for a detail line, when there is one, and what the
/// user can do about it, a whole sentence shown below the message.
struct Unavailable {
    QString message;
    std::optional<QUrl> settingsURL;
    std::optional<QString> detail;
    std::optional<QString> hint;

    friend bool operator==(const Unavailable &, const Unavailable &) = default;
};

/// The desktop's settings page for the model; none exists.
std::optional<QUrl> settingsURL();

/// The answer while no model is configured or no engine was built in: "Needs a local language model.", with
/// `LanguageModelLocation::setupHint()` as its hint.
Unavailable missingModel(std::optional<QString> detail = std::nullopt);

/// None when `model` can answer now; otherwise why not.
std::optional<Unavailable> unavailable(const LanguageModel &model);

} // namespace IntelligenceAvailability
