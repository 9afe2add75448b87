/*
 * Maps each compress preset to its identifier, its title and its fixed byte target. Parsing has no
 * table of its own: it compares the text with the identifiers of the listed cases, so the list and
 * the identifiers must stay in step.
 */
#include "Tools/Video/Compress/CompressPreset.h"

#include "Tools/Shared/StringValues.h"

namespace CompressPresets {

const QList<CompressPreset> &allCases()
{
    // Built once and returned by reference. A new preset must be added here too, or fromString
    // cannot find it.
    static const QList<CompressPreset> cases{CompressPreset::whatsApp, CompressPreset::discord,
                                             CompressPreset::email, CompressPreset::custom};
    return cases;
}

QString toString(CompressPreset preset)
{
    switch (preset) {
    case CompressPreset::whatsApp:
        return QStringLiteral("whatsApp");
    case CompressPreset::discord:
        return QStringLiteral("discord");
    case CompressPreset::email:
        return QStringLiteral("email");
    case CompressPreset::custom:
        return QStringLiteral("custom");
    }
    // Reached only by a value outside the enum; with no default label, compilers can warn about an
    // unhandled case.
    return {};
}

std::optional<CompressPreset> fromString(const QString &value)
{
    return fromStringValue<CompressPreset>(allCases(), value, [](CompressPreset candidate) { return toString(candidate); });
}

QString title(CompressPreset preset)
{
    switch (preset) {
    case CompressPreset::whatsApp:
        return QStringLiteral("WhatsApp");
    case CompressPreset::discord:
        return QStringLiteral("Discord");
    case CompressPreset::email:
        return QStringLiteral("Email");
    case CompressPreset::custom:
        return QStringLiteral("Custom");
    }
    return {};
}

std::optional<qint64> fixedTargetBytes(CompressPreset preset)
{
    switch (preset) {
    case CompressPreset::whatsApp:
        return 16'000'000;
    case CompressPreset::discord:
        return 10'000'000;
    case CompressPreset::email:
        return 25'000'000;
    case CompressPreset::custom:
        // No fixed size: CompressOptions handles custom before asking here.
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace CompressPresets
