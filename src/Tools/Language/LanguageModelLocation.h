#pragma once

#include <QString>

#include <optional>

/// Which GGUF model file the language tools use: the file named by the setting "languageModelPath" when it is
/// set (even when it is missing, so the user hears why it does not load), otherwise the first `*.gguf` file,
/// by name, in the application's Models folder. Nothing is ever downloaded. Reads the settings and the folder
/// on every call; any thread.
namespace LanguageModelLocation {

/// "Pellovane/Models" in the user's data folder (~/.local/share/Pellovane/Models).
QString defaultModelsFolder();

/// What the user does to get the language tools going: "Put a language model file (.gguf) in <folder>, then
/// come back.", the folder being `defaultModelsFolder()` with the home folder written "~".
QString setupHint();

/// The rule itself, for a configured path (empty: none) and a models folder.
std::optional<QString> find(const QString &configuredPath, const QString &modelsFolder);

/// The rule applied to the application's settings and its Models folder.
std::optional<QString> current();

} // namespace LanguageModelLocation
