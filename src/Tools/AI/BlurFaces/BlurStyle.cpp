#include "Tools/AI/BlurFaces/BlurStyle.h"

namespace BlurStyles {

QString toString(BlurStyle style)
{
    return style == BlurStyle::blur ? QStringLiteral("blur") : QStringLiteral("pixelate");
}

std::optional<BlurStyle> fromString(const QString &value)
{
    for (BlurStyle style : all) {
        if (toString(style) == value)
            return style;
    }
    return std::nullopt;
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
