#pragma once

#include "Platform/Language/LanguageModel.h"

#include <QString>

#include <functional>
#include <optional>

/// Sizing text for the loaded model: character limits are an upper bound, and the model's own token count
/// decides how much of a text one request can carry (a Chinese page takes far more tokens than an English page
/// of the same length). Pure apart from what `measure` does; any thread.
namespace ContextFit {

/// How the worst request made with a character limit measures up; absent when the model sets no limit.
using Measure = std::function<std::optional<PromptFit>(int characterLimit)>;

/// The largest character limit, at most `maxChars`, whose worst request fits, shrunk in proportion to the
/// token counts; it never goes below a floor of a few dozen characters (a request that does not fit even then
/// fails when it is made, with the model's context error).
int characterLimit(int maxChars, const Measure &measure);

/// The beginning of `text` of at most `maxChars` characters, cut after a sentence (a line break ends one too),
/// so nothing is added or reordered; the first `maxChars` characters when not even one sentence fits.
QString leading(const QString &text, int maxChars);

/// The worse of two measurements (the one that needs the larger share of its room); absent ones are ignored.
std::optional<PromptFit> worse(const std::optional<PromptFit> &a, const std::optional<PromptFit> &b);

} // namespace ContextFit
