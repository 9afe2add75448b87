/*
 * Links each target language to its code and English name through one constant table. Lookups by
 * language index the table directly, lookups by code search it, and the list of all languages is
 * built from it, so the table's order is also the order offered.
 */
#include "Tools/Language/TranslateLanguage.h"

#include <array>

namespace {

struct Entry {
    TranslateLanguage language;
    const char *code;
    const char *name;
};

// Rows must follow the order of the enum exactly, because entryFor uses the enum value as the
// index. A row out of place would give a language another one's code and name.
constexpr std::array<Entry, 20> kLanguages{{
    {TranslateLanguage::arabic, "ar", "Arabic"},
    {TranslateLanguage::chineseSimplified, "zh-Hans", "Chinese (Simplified)"},
    {TranslateLanguage::chineseTraditional, "zh-Hant", "Chinese (Traditional)"},
    {TranslateLanguage::dutch, "nl", "Dutch"},
    {TranslateLanguage::english, "en", "English"},
    {TranslateLanguage::french, "fr", "French"},
    {TranslateLanguage::german, "de", "German"},
    {TranslateLanguage::hindi, "hi", "Hindi"},
    {TranslateLanguage::indonesian, "id", "Indonesian"},
    {TranslateLanguage::italian, "it", "Italian"},
    {TranslateLanguage::japanese, "ja", "Japanese"},
    {TranslateLanguage::korean, "ko", "Korean"},
    {TranslateLanguage::polish, "pl", "Polish"},
    {TranslateLanguage::portuguese, "pt-BR", "Portuguese (Brazil)"},
    {TranslateLanguage::russian, "ru", "Russian"},
    {TranslateLanguage::spanish, "es", "Spanish"},
    {TranslateLanguage::thai, "th", "Thai"},
    {TranslateLanguage::turkish, "tr", "Turkish"},
    {TranslateLanguage::ukrainian, "uk", "Ukrainian"},
    {TranslateLanguage::vietnamese, "vi", "Vietnamese"},
}};

// English is the fifth enumerator, value 4, and so reads the fifth row. There is no range check:
// the value must be one of the enumerators.
const Entry &entryFor(TranslateLanguage language)
{
    return kLanguages[static_cast<std::size_t>(language)];
}

} // namespace

const QList<TranslateLanguage> &TranslateLanguages::allCases()
{
    // Filled from the table on the first call and shared afterwards, so it needs no list of its
    // own to maintain.
    static const QList<TranslateLanguage> all = [] {
        QList<TranslateLanguage> list;
        for (const Entry &entry : kLanguages)
            list.append(entry.language);
        return list;
    }();
    return all;
}

QString TranslateLanguages::code(TranslateLanguage language)
{
    return QString::fromLatin1(entryFor(language).code);
}

QString TranslateLanguages::displayName(TranslateLanguage language)
{
    return QString::fromLatin1(entryFor(language).name);
}

// Only the full code matches, in its exact case: "pt-BR" is found, "pt" and "pt-br" are not.
std::optional<TranslateLanguage> TranslateLanguages::fromString(const QString &stored)
{
    for (const Entry &entry : kLanguages) {
        if (stored == QLatin1String(entry.code))
            return entry.language;
    }
    return std::nullopt;
}
