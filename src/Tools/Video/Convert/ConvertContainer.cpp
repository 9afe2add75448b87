#include "Tools/Video/Convert/ConvertContainer.h"

namespace ConvertContainers {

const QList<ConvertContainer> &allCases()
{
    static const QList<ConvertContainer> cases{ConvertContainer::mp4, ConvertContainer::mov};
    return cases;
}

QString toString(ConvertContainer container)
{
    return container == ConvertContainer::mp4 ? QStringLiteral("mp4") : QStringLiteral("mov");
}

std::optional<ConvertContainer> fromString(const QString &value)
{
    for (ConvertContainer container : allCases())
        if (toString(container) == value)
            return container;
    return std::nullopt;
}

QString title(ConvertContainer container)
{
    return container == ConvertContainer::mp4 ? QStringLiteral("MP4") : QStringLiteral("MOV");
}

QString fileExtension(ConvertContainer container)
{
    return toString(container);
}

MediaFileType fileType(ConvertContainer container)
{
    return container == ConvertContainer::mp4 ? MediaFileType::mp4 : MediaFileType::mov;
}

} // namespace ConvertContainers
