/*
 * Maps document formats to their stored strings and back through one table, and detects a file's
 * format from its name alone, without opening it.
 */
#include "Tools/Language/TranslateInputFormat.h"

#include <QFileInfo>

#include <array>
#include <utility>

namespace {

// The size is fixed at 7, so a new format needs both a row and a larger count.
constexpr std::array<std::pair<TranslateInputFormat, const char *>, 7> kStored{{
    {TranslateInputFormat::txt, "txt"},
    {TranslateInputFormat::md, "md"},
    {TranslateInputFormat::rtf, "rtf"},
    {TranslateInputFormat::docx, "docx"},
    {TranslateInputFormat::pdf, "pdf"},
    {TranslateInputFormat::srt, "srt"},
    {TranslateInputFormat::vtt, "vtt"},
}};

} // namespace

QString TranslateInputFormats::toString(TranslateInputFormat format)
{
    for (const auto &[value, stored] : kStored) {
        if (value == format)
            return QString::fromLatin1(stored);
    }
    return {};
}

std::optional<TranslateInputFormat> TranslateInputFormats::fromString(const QString &stored)
{
    for (const auto &[value, name] : kStored) {
        if (stored == QLatin1String(name))
            return value;
    }
    return std::nullopt;
}

std::optional<TranslateInputFormat> TranslateInputFormats::detect(const QString &path)
{
    // The suffix is what follows the last dot, so "notes.v2.MD" gives "md". A name without a dot
    // gives an empty suffix, which matches no row.
    const QString extension = QFileInfo(path).suffix().toLower();
    // The two long spellings are accepted only here; fromString does not know them, and toString
    // gives back "txt" and "md".
    if (extension == u"text")
        return TranslateInputFormat::txt;
    if (extension == u"markdown")
        return TranslateInputFormat::md;
    return fromString(extension);
}

bool TranslateInputFormats::isSubtitle(TranslateInputFormat format)
{
    return format == TranslateInputFormat::srt || format == TranslateInputFormat::vtt;
}
