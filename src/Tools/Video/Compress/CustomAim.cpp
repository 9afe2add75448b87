#include "Tools/Video/Compress/CustomAim.h"

namespace CustomAims {

const QList<CustomAim> &allCases()
{
    static const QList<CustomAim> cases{CustomAim::size, CustomAim::quality};
    return cases;
}

QString toString(CustomAim aim)
{
    return aim == CustomAim::size ? QStringLiteral("size") : QStringLiteral("quality");
}

std::optional<CustomAim> fromString(const QString &value)
{
    for (CustomAim aim : allCases())
        if (toString(aim) == value)
            return aim;
    return std::nullopt;
}

QString title(CustomAim aim)
{
    return aim == CustomAim::size ? QStringLiteral("Size") : QStringLiteral("Quality");
}

} // namespace CustomAims
