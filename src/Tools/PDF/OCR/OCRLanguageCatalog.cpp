/*
 * Translates between tesseract's pack names, language codes and the names shown in pickers.
 * installedPacks feeds supportedCodes, which feeds options; each result is kept in a
 * function-local static, so packs installed later appear only after a restart. In the other
 * direction, packsFor turns a chosen code, or no code, into the packs to read with. The kLanguages
 * table serves both directions.
 */
#include "Tools/PDF/OCR/OCRLanguageCatalog.h"

#include "Platform/Vision/TextRecognizer.h"

#include <algorithm>
#include <vector>

namespace OCRLanguageCatalog {

namespace {

struct Language {
    const char *pack;
    const char *code;
    const char *name;
};

// The packs the app names; any other installed pack is offered under its own name.
constexpr Language kLanguages[] = {
    {"eng", "en-US", "English"},
    {"deu", "de-DE", "German"},
    {"fra", "fr-FR", "French"},
    {"spa", "es-ES", "Spanish"},
    {"ita", "it-IT", "Italian"},
    {"por", "pt-BR", "Portuguese"},
    {"nld", "nl-NL", "Dutch"},
    {"rus", "ru-RU", "Russian"},
    {"ukr", "uk-UA", "Ukrainian"},
    {"pol", "pl-PL", "Polish"},
    {"tur", "tr-TR", "Turkish"},
    {"ara", "ar-SA", "Arabic"},
    {"hin", "hi-IN", "Hindi"},
    {"jpn", "ja-JP", "Japanese"},
    {"kor", "ko-KR", "Korean"},
    {"chi_sim", "zh-Hans", "Chinese (Simplified)"},
    {"chi_tra", "zh-Hant", "Chinese (Traditional)"},
    {"tha", "th-TH", "Thai"},
    {"vie", "vi-VN", "Vietnamese"},
};

// Returns a pointer into the constant table, valid for the whole run, or null for a pack without
// an entry. Callers then use the pack's own name.
const Language *byPack(const QString &pack)
{
    for (const Language &language : kLanguages) {
        if (pack == QLatin1String(language.pack))
            return &language;
    }
    return nullptr;
}

const Language *byCode(const QString &code)
{
    for (const Language &language : kLanguages) {
        if (code == QLatin1String(language.code))
            return &language;
    }
    return nullptr;
}

// The user's language among the known packs: the same language, and the same script when it has several.
const Language *forLocale(const QLocale &locale)
{
    const Language *sameLanguage = nullptr;
    for (const Language &language : kLanguages) {
        const QLocale candidate(QString::fromLatin1(language.code));
        if (candidate.language() != locale.language())
            continue;
        // With a Traditional Chinese locale, "zh-Hans" matches by language only and is remembered,
        // then "zh-Hant" matches the script too and is returned. A language whose script differs
        // from every entry falls back to its first one.
        if (candidate.script() == locale.script())
            return &language;
        if (!sameLanguage)
            sameLanguage = &language;
    }
    return sameLanguage;
}

} // namespace

QString Option::id() const { return code.value_or(QStringLiteral("auto")); }

QStringList codesFor(const QStringList &packs)
{
    QStringList codes;
    for (const QString &pack : packs) {
        const Language *known = byPack(pack);
        // An unknown pack serves as its own code, and packsFor hands such a code back unchanged,
        // so it still reaches tesseract under the right name.
        codes.append(known ? QString::fromLatin1(known->code) : pack);
    }
    if (codes.isEmpty())
        codes.append(QStringLiteral("en-US"));
    return codes;
}

QList<Option> optionsFor(const QStringList &codes)
{
    struct Named {
        QString name;
        QString code;
    };
    std::vector<Named> named;
    for (const QString &code : codes) {
        const Language *known = byCode(code);
        named.push_back(Named{known ? QString::fromUtf8(known->name) : code, code});
    }
    // The comparison goes by character value, so capitals come before small letters: a pack
    // without a known name, such as "xyz", lands after "Vietnamese".
    std::stable_sort(named.begin(), named.end(), [](const Named &a, const Named &b) { return a.name < b.name; });
    // Automatic is put in after the sort, which keeps it first whatever the names are.
    QList<Option> options{Option{std::nullopt, QStringLiteral("Automatic")}};
    for (const Named &entry : named)
        options.append(Option{entry.code, entry.name});
    return options;
}

QStringList packsFor(const std::optional<QString> &code, const QStringList &installedPacks, const QLocale &userLocale)
{
    if (code) {
        const Language *known = byCode(*code);
        return {known ? QString::fromLatin1(known->pack) : *code};
    }
    // English is included without looking at installedPacks; only the user's pack must be
    // installed. A German locale gives "eng" and "deu" when "deu" is present, and an English one
    // gives "eng" once.
    QStringList packs{QStringLiteral("eng")};
    const Language *user = forLocale(userLocale);
    if (user && !packs.contains(QLatin1String(user->pack)) && installedPacks.contains(QLatin1String(user->pack)))
        packs.append(QString::fromLatin1(user->pack));
    return packs;
}

const QStringList &installedPacks()
{
    static const QStringList packs = TextRecognizer::installedLanguages();
    return packs;
}

const QStringList &supportedCodes()
{
    static const QStringList codes = codesFor(installedPacks());
    return codes;
}

const QList<Option> &options()
{
    static const QList<Option> all = optionsFor(supportedCodes());
    return all;
}

QString name(const std::optional<QString> &code)
{
    for (const Option &option : options()) {
        // Two empty optionals compare equal, so no code matches the automatic option.
        if (option.code == code)
            return option.name;
    }
    return QStringLiteral("Automatic");
}

} // namespace OCRLanguageCatalog
