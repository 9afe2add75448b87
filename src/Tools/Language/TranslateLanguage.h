#pragma once

#include <QList>
#include <QString>

#include <optional>

/// The languages documents can be translated into, in the order they are offered.
enum class TranslateLanguage {
    arabic, chineseSimplified, chineseTraditional, dutch, english, french, german, hindi, indonesian, italian,
    japanese, korean, polish, portuguese, russian, spanish, thai, turkish, ukrainian, vietnamese,
};

namespace TranslateLanguages {

const QList<TranslateLanguage> &allCases();

/// The BCP 47 tag ("zh-Hans", "pt-BR"), also the stored string.
QString code(TranslateLanguage language);
/// The English name shown to the user ("Portuguese (Brazil)").
QString displayName(TranslateLanguage language);
/// The language whose code is `stored`, or none.
std::optional<TranslateLanguage> fromString(const QString &stored);

} // namespace TranslateLanguages
