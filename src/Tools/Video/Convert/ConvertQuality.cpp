/*
 * Describes the three quality levels and gives the share of the source's video bitrate each one
 * keeps. ConvertVideoJob multiplies by that share; the other functions only supply ids and
 * wording.
 */
#include "Tools/Video/Convert/ConvertQuality.h"

#include "Tools/Shared/StringValues.h"

namespace ConvertQualities {

const QList<ConvertQuality> &allCases()
{
    static const QList<ConvertQuality> cases{ConvertQuality::smaller, ConvertQuality::balanced,
                                             ConvertQuality::best};
    return cases;
}

QString toString(ConvertQuality quality)
{
    switch (quality) {
    case ConvertQuality::smaller:
        return QStringLiteral("smaller");
    case ConvertQuality::balanced:
        return QStringLiteral("balanced");
    case ConvertQuality::best:
        return QStringLiteral("best");
    }
    return {};
}

// Compares ids from toString, not titles: "balanced" is found, "Balanced" is not.
std::optional<ConvertQuality> fromString(const QString &value)
{
    return fromStringValue<ConvertQuality>(allCases(), value, [](ConvertQuality candidate) { return toString(candidate); });
}

QString title(ConvertQuality quality)
{
    switch (quality) {
    case ConvertQuality::smaller:
        return QStringLiteral("Smaller");
    case ConvertQuality::balanced:
        return QStringLiteral("Balanced");
    case ConvertQuality::best:
        return QStringLiteral("Best");
    }
    return {};
}

QString subtitle(ConvertQuality quality)
{
    switch (quality) {
    case ConvertQuality::smaller:
        return QStringLiteral("Lower bitrate, smallest file.");
    case ConvertQuality::balanced:
        return QStringLiteral("A good size for the quality.");
    case ConvertQuality::best:
        return QStringLiteral("Highest bitrate, closest to the source.");
    }
    return {};
}

// A source video bitrate of 5,000,000 becomes 2,000,000 at smaller and stays 5,000,000 at best.
// ConvertVideoJob::plannedVideoBitrate caps the result at the source's bitrate, so a factor above
// 1.0 would have no effect there.
double bitrateFactor(ConvertQuality quality)
{
    switch (quality) {
    case ConvertQuality::smaller:
        return 0.4;
    case ConvertQuality::balanced:
        return 0.7;
    case ConvertQuality::best:
        return 1.0;
    }
    return 1.0;
}

} // namespace ConvertQualities
