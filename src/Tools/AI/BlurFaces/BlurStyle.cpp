/*
 * Translates blur styles to stored strings and display texts, and stored strings back to styles.
 * Parsing hands `all` and toString to the shared lookup, so the stored names are spelled out in
 * one place.
 */
#include "Tools/AI/BlurFaces/BlurStyle.h"

#include "Tools/Shared/StringValues.h"

namespace BlurStyles {

QString toString(BlurStyle style)
{
    return style == BlurStyle::blur ? QStringLiteral("blur") : QStringLiteral("pixelate");
}

std::optional<BlurStyle> fromString(const QString &value)
{
    return fromStringValue<BlurStyle>(all, value, [](BlurStyle candidate) { return toString(candidate); });
}

QString title(BlurStyle style)
{
    return style == BlurStyle::blur ? QStringLiteral("Blur") : QStringLiteral("Pixelate");
}

QString subtitle(BlurStyle style)
{
    return style == BlurStyle::blur ? QStringLiteral("A soft gaussian blur") : QStringLiteral("Blocky, clearly redacted");
}

} // namespace BlurStyles
