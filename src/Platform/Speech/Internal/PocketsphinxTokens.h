#pragma once

// Internal to Platform/Speech.

#include <QString>

#include <optional>

namespace PocketsphinxTokens {

/// The word a segment of the recogniser's best path stands for: none for the tokens that mark no word
/// (sentence start and end "<s>" "</s>", silence "<sil>", fillers such as "[NOISE]" and "++COUGH++"); the
/// word without its pronunciation-variant mark otherwise ("read(2)" is "read").
std::optional<QString> wordOf(const QString &token);

} // namespace PocketsphinxTokens
