/*
 * Maps each MP3 preset to its stored name, encoder arguments, picker texts and bit-rate estimate.
 * Each mapping is a switch of its own, so a new preset needs a case in every one of them and an
 * entry in `all`. The switches have no default label, which lets compilers that check enum
 * switches report a forgotten case. The returns after them serve values outside the enum, with an
 * empty result or zero.
 */
#include "Tools/Audio/Mp3/Mp3Preset.h"

#include "Tools/Shared/StringValues.h"

namespace Mp3Presets {

// `fromString` searches this list too, so a preset left out here could no longer be read back from
// its name.
QList<Mp3Preset> all()
{
    return {Mp3Preset::vbrHigh, Mp3Preset::vbrStandard, Mp3Preset::cbr320, Mp3Preset::cbr192, Mp3Preset::cbr128};
}

QString toString(Mp3Preset preset)
{
    switch (preset) {
    case Mp3Preset::vbrHigh: return QStringLiteral("vbrHigh");
    case Mp3Preset::vbrStandard: return QStringLiteral("vbrStandard");
    case Mp3Preset::cbr320: return QStringLiteral("cbr320");
    case Mp3Preset::cbr192: return QStringLiteral("cbr192");
    case Mp3Preset::cbr128: return QStringLiteral("cbr128");
    }
    return {};
}

std::optional<Mp3Preset> fromString(const QString &value)
{
    // Compares against the output of `toString`, so the two directions can't drift apart.
    return fromStringValue<Mp3Preset>(all(), value, [](Mp3Preset candidate) { return toString(candidate); });
}

QStringList lameArguments(Mp3Preset preset)
{
    switch (preset) {
    // With `-V` a lower number means higher quality and larger files, so 2 here ranks above the 4
    // of `vbrStandard`. Each option and its value are separate list elements, as the program
    // receives them.
    case Mp3Preset::vbrHigh: return {QStringLiteral("-V"), QStringLiteral("2"), QStringLiteral("-q"), QStringLiteral("2")};
    case Mp3Preset::vbrStandard: return {QStringLiteral("-V"), QStringLiteral("4"), QStringLiteral("-q"), QStringLiteral("2")};
    case Mp3Preset::cbr320:
        return {QStringLiteral("-b"), QStringLiteral("320"), QStringLiteral("--cbr"), QStringLiteral("-q"), QStringLiteral("2")};
    case Mp3Preset::cbr192:
        return {QStringLiteral("-b"), QStringLiteral("192"), QStringLiteral("--cbr"), QStringLiteral("-q"), QStringLiteral("2")};
    case Mp3Preset::cbr128:
        return {QStringLiteral("-b"), QStringLiteral("128"), QStringLiteral("--cbr"), QStringLiteral("-q"), QStringLiteral("2")};
    }
    return {};
}

QString title(Mp3Preset preset)
{
    switch (preset) {
    case Mp3Preset::vbrHigh: return QStringLiteral("High quality");
    case Mp3Preset::vbrStandard: return QStringLiteral("Smaller");
    case Mp3Preset::cbr320: return QStringLiteral("320 kbps");
    case Mp3Preset::cbr192: return QStringLiteral("192 kbps");
    case Mp3Preset::cbr128: return QStringLiteral("128 kbps");
    }
    return {};
}

QString caption(Mp3Preset preset)
{
    switch (preset) {
    // The figures in these captions repeat those in `estimatedKbps`; change both together.
    case Mp3Preset::vbrHigh: return QStringLiteral("Variable bitrate, ~190 kbps. Transparent quality at a small size.");
    case Mp3Preset::vbrStandard: return QStringLiteral("Variable bitrate, ~165 kbps. A little smaller, still good.");
    case Mp3Preset::cbr320: return QStringLiteral("Constant 320 kbps \u2014 the highest MP3 bitrate.");
    case Mp3Preset::cbr192: return QStringLiteral("Constant 192 kbps \u2014 a solid all-round choice.");
    case Mp3Preset::cbr128: return QStringLiteral("Constant 128 kbps \u2014 smallest, for voice or quick shares.");
    }
    return {};
}

int estimatedKbps(Mp3Preset preset)
{
    switch (preset) {
    // The two variable presets have only a typical rate; the constant ones below repeat the number
    // passed with `-b`.
    case Mp3Preset::vbrHigh: return 190;
    case Mp3Preset::vbrStandard: return 165;
    case Mp3Preset::cbr320: return 320;
    case Mp3Preset::cbr192: return 192;
    case Mp3Preset::cbr128: return 128;
    }
    return 0;
}

double estimatedBytesPerSecond(Mp3Preset preset)
{
    // A kilobit counts as 1000 bits: 192 kbit/s gives 192 × 1000 / 8 = 24000 bytes per second.
    return estimatedKbps(preset) * 1000.0 / 8.0;
}

} // namespace Mp3Presets
