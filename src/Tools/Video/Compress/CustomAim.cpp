/*
 * Lists the two custom aims and converts them to and from text, parsing by comparison with each
 * listed aim's identifier.
 */
#include "Tools/Video/Compress/CustomAim.h"

#include "Tools/Shared/StringValues.h"

namespace CustomAims {

const QList<CustomAim> &allCases()
{
    // fromString searches this list, so an aim left out could not be parsed.
    static const QList<CustomAim> cases{CustomAim::size, CustomAim::quality};
    return cases;
}

QString toString(CustomAim aim)
{
    return aim == CustomAim::size ? QStringLiteral("size") : QStringLiteral("quality");
}

std::optional<CustomAim> fromString(const QString &value)
{
    return fromStringValue<CustomAim>(allCases(), value, [](CustomAim candidate) { return toString(candidate); });
}

QString title(CustomAim aim)
{
    return aim == CustomAim::size ? QStringLiteral("Size") : QStringLiteral("Quality");
}

} // namespace CustomAims
