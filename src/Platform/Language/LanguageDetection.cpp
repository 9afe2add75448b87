/*
 * Detects a text's language with CLD2 and compares language codes through ICU. Detection turns
 * CLD2's own codes into BCP 47 ones, so its results can be passed to the comparison. The two
 * functions share no state.
 */
#include "Platform/Language/LanguageDetection.h"

#include "Platform/Language/TextBoundaries.h"

#include <cld2/public/compact_lang_det.h>
#include <unicode/locid.h>

namespace {

/// CLD2's name for a language where it differs from the BCP 47 code the tools compare against.
QString bcp47(const QString &cld2Code)
{
    if (cld2Code == QLatin1String("zh"))
        return QStringLiteral("zh-Hans");
    if (cld2Code == QLatin1String("iw"))
        return QStringLiteral("he");
    // Other codes pass unchanged, among them "zh-Hant" for traditional Chinese.
    return cld2Code;
}

struct LanguageAndScript {
    QByteArray language;
    QByteArray script;
};

LanguageAndScript parts(const QString &code)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::forLanguageTag(code.toStdString(), status);
    // A malformed code yields empty parts instead of an error, so two malformed codes compare as
    // the same language.
    if (U_FAILURE(status) || locale.isBogus())
        return {};
    // Copies the texts, because ICU's pointers end with `locale`.
    return {QByteArray(locale.getLanguage()), QByteArray(locale.getScript())};
}

} // namespace

std::optional<QString> LanguageDetection::detectLanguage(const QString &sample)
{
    if (TextBoundaries::graphemeCount(sample) < kMinimumSampleCharacters)
        return std::nullopt;
    const QByteArray utf8 = sample.toUtf8();
    CLD2::Language top3[3];
    int percent3[3] = {};
    double scores3[3] = {};
    int textBytes = 0;
    bool reliable = false;
    int validPrefix = 0;
    // The text is passed as plain text, so CLD2 does not skip anything as HTML markup.
    const CLD2::Language language = CLD2::ExtDetectLanguageSummaryCheckUTF8(
        utf8.constData(), static_cast<int>(utf8.size()), true, nullptr, 0, top3, percent3, scores3, nullptr,
        &textBytes, &reliable, &validPrefix);
    if (language == CLD2::UNKNOWN_LANGUAGE || language == CLD2::TG_UNKNOWN_LANGUAGE)
        return std::nullopt;
    const QString code = QString::fromLatin1(CLD2::LanguageCode(language));
    // "xx-…" codes stand for a script CLD2 saw without knowing its language.
    if (code.isEmpty() || code.startsWith(QLatin1String("xx")))
        return std::nullopt;
    return bcp47(code);
}

bool LanguageDetection::sameLanguage(const QString &a, const QString &b)
{
    const LanguageAndScript first = parts(a);
    const LanguageAndScript second = parts(b);
    if (first.language != second.language)
        return false;
    // This makes the relation non-transitive: "sr" matches both "sr-Latn" and "sr-Cyrl", which do
    // not match each other. It cannot serve as an equality for grouping or sorting codes.
    if (first.script.isEmpty() || second.script.isEmpty())
        return true;
    return first.script == second.script;
}
