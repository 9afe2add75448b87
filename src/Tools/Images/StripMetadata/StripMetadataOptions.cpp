/*
 * Ties each metadata scope to its stored value and its screen texts, and finds a scope again from
 * the stored value.
 */
#include "Tools/Images/StripMetadata/StripMetadataOptions.h"

namespace MetadataScopes {

const QList<MetadataScope> &allCases()
{
    static const QList<MetadataScope> cases{MetadataScope::location, MetadataScope::all};
    return cases;
}

// Whatever isn't `all` reads as "location", so a further scope needs its own branch here, in title
// and in caption.
QString toString(MetadataScope scope)
{
    return scope == MetadataScope::all ? QStringLiteral("all") : QStringLiteral("location");
}

std::optional<MetadataScope> fromString(const QString &rawValue)
{
    for (const MetadataScope scope : allCases()) {
        // An exact, case-sensitive match: "all" is found, "All" gives nothing.
        if (toString(scope) == rawValue)
            return scope;
    }
    return std::nullopt;
}

QString title(MetadataScope scope)
{
    return scope == MetadataScope::all ? QStringLiteral("All metadata") : QStringLiteral("Location (GPS)");
}

QString caption(MetadataScope scope)
{
    return scope == MetadataScope::all
               ? QStringLiteral("Removes GPS, camera, date and everything else. Keeps the picture and its colors.")
               : QStringLiteral("Removes GPS coordinates. Keeps camera info, date and orientation.");
}

} // namespace MetadataScopes
