#pragma once

#include <QString>

#include <optional>

/// Which language a text is written in, and whether two language codes name the same language. Pure; any
/// thread.
namespace LanguageDetection {

/// Samples shorter than this many user-perceived characters are too short to tell.
constexpr int kMinimumSampleCharacters = 20;

/// The dominant language of `sample` as a BCP 47 code ("en", "pt", "zh-Hans", "zh-Hant"), found by CLD2;
/// none when the sample has fewer than `kMinimumSampleCharacters` user-perceived characters or no language
/// is recognised. Simplified Chinese, which CLD2 calls "zh", is "zh-Hans".
std::optional<QString> detectLanguage(const QString &sample);

/// Whether `a` and `b` name the same language, read by ICU as written (no likely subtags added): their
/// language subtags must be equal (both absent counts as equal); a region never matters, and the scripts
/// matter only when both codes name one. So "pt" and "pt-BR" are the same, "zh" and "zh-Hant" are the same,
/// "zh-Hant" and "zh-Hans" are not.
bool sameLanguage(const QString &a, const QString &b);

} // namespace LanguageDetection
