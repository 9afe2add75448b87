/*
 * Gives each scan tone its stored text and its wording for the user. Reading a stored value goes
 * back through `toString`, so the two directions cannot drift apart.
 */
#include "Tools/AI/ScanToPdf/ScanToPdfOptions.h"

#include "Tools/Shared/StringValues.h"

namespace ScanColorModes {

QString toString(ScanColorMode mode)
{
    switch (mode) {
    case ScanColorMode::color:
        return QStringLiteral("color");
    case ScanColorMode::grayscale:
        return QStringLiteral("grayscale");
    case ScanColorMode::blackAndWhite:
        return QStringLiteral("blackAndWhite");
    }
    // Only a value outside the enumerators gets here. Without a `default` label, compilers can
    // warn when a new mode has no case.
    return {};
}

std::optional<ScanColorMode> fromString(const QString &value)
{
    // Only the modes listed in `all` are candidates, so a new mode must be added there too or its
    // stored value will not be read back.
    return fromStringValue<ScanColorMode>(all, value, [](ScanColorMode candidate) { return toString(candidate); });
}

QString title(ScanColorMode mode)
{
    switch (mode) {
    case ScanColorMode::color:
        return QStringLiteral("Color");
    case ScanColorMode::grayscale:
        return QStringLiteral("Grayscale");
    case ScanColorMode::blackAndWhite:
        return QStringLiteral("Black & white");
    }
    return {};
}

QString subtitle(ScanColorMode mode)
{
    switch (mode) {
    case ScanColorMode::color:
        return QStringLiteral("Keep the original colors");
    case ScanColorMode::grayscale:
        return QStringLiteral("Neutral gray, lighter file");
    case ScanColorMode::blackAndWhite:
        return QStringLiteral("Crisp document look, smallest file");
    }
    return {};
}

} // namespace ScanColorModes
