/*
 * Maps the two output containers to ids, titles, file extensions and the media layer's file type.
 * The tests are two-way, so a third container would be treated as MOV until every mapping is
 * extended.
 */
#include "Tools/Video/Convert/ConvertContainer.h"

#include "Tools/Shared/StringValues.h"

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
    return fromStringValue<ConvertContainer>(allCases(), value, [](ConvertContainer candidate) { return toString(candidate); });
}

QString title(ConvertContainer container)
{
    return container == ConvertContainer::mp4 ? QStringLiteral("MP4") : QStringLiteral("MOV");
}

// The extension is the id itself, so changing an id in toString also renames the output files.
QString fileExtension(ConvertContainer container)
{
    return toString(container);
}

MediaFileType fileType(ConvertContainer container)
{
    return container == ConvertContainer::mp4 ? MediaFileType::mp4 : MediaFileType::mov;
}

} // namespace ConvertContainers
