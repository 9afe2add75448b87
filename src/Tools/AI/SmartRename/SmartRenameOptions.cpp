/*
 * Maps each naming style to its stored string and its display texts. Parsing hands toString to a
 * shared lookup, so each stored spelling is written in one place.
 */
#include "Tools/AI/SmartRename/SmartRenameOptions.h"

#include "Tools/Shared/StringValues.h"

namespace SmartNameStyles {

QString toString(SmartNameStyle style)
{
    // Tests for titleCase alone, so a third style would come out as "kebab" here.
    return style == SmartNameStyle::titleCase ? QStringLiteral("titleCase") : QStringLiteral("kebab");
}

std::optional<SmartNameStyle> fromString(const QString &value)
{
    return fromStringValue<SmartNameStyle>(all, value, [](SmartNameStyle candidate) { return toString(candidate); });
}

QString title(SmartNameStyle style)
{
    return style == SmartNameStyle::titleCase ? QStringLiteral("Title Case") : QStringLiteral("lowercase-with-dashes");
}

QString subtitle(SmartNameStyle style)
{
    return style == SmartNameStyle::titleCase ? QStringLiteral("Readable, capitalized words")
                                              : QStringLiteral("Web- and code-friendly");
}

} // namespace SmartNameStyles
