/*
 * Defines the speed choices and the rules that follow from a speed. Each preset other than custom
 * has a fixed factor; SpeedOptions picks that factor or the custom one and limits it. The job
 * names its file and estimates its size from that limited speed, and the changer picks its pitch
 * method with keepsPitch.
 */
#include "Tools/Video/Speed/SpeedOptions.h"

#include "Tools/Shared/StringValues.h"

#include <algorithm>

namespace SpeedPresets {

// The list is built once and returned by reference; fromString searches it, so a preset left out
// here could not be read back from text.
const QList<SpeedPreset> &allCases()
{
    static const QList<SpeedPreset> cases{SpeedPreset::quarter, SpeedPreset::half,      SpeedPreset::oneAndHalf,
                                          SpeedPreset::double_, SpeedPreset::triple,    SpeedPreset::quadruple,
                                          SpeedPreset::custom};
    return cases;
}

QString toString(SpeedPreset preset)
{
    switch (preset) {
    case SpeedPreset::quarter:
        return QStringLiteral("quarter");
    case SpeedPreset::half:
        return QStringLiteral("half");
    case SpeedPreset::oneAndHalf:
        return QStringLiteral("oneAndHalf");
    case SpeedPreset::double_:
        // The trailing underscore exists only in C++, where double is a keyword; the text form
        // goes without it.
        return QStringLiteral("double");
    case SpeedPreset::triple:
        return QStringLiteral("triple");
    case SpeedPreset::quadruple:
        return QStringLiteral("quadruple");
    case SpeedPreset::custom:
        return QStringLiteral("custom");
    }
    return {};
}

std::optional<SpeedPreset> fromString(const QString &value)
{
    // Uses toString as the single table of names, so both directions stay in step.
    return fromStringValue<SpeedPreset>(allCases(), value, [](SpeedPreset candidate) { return toString(candidate); });
}

std::optional<double> factor(SpeedPreset preset)
{
    switch (preset) {
    case SpeedPreset::quarter:
        return 0.25;
    case SpeedPreset::half:
        return 0.5;
    case SpeedPreset::oneAndHalf:
        return 1.5;
    case SpeedPreset::double_:
        return 2.0;
    case SpeedPreset::triple:
        return 3.0;
    case SpeedPreset::quadruple:
        return 4.0;
    case SpeedPreset::custom:
        break;
    }
    // No factor means the speed comes from elsewhere: speed falls back to customFactor.
    return std::nullopt;
}

QString title(SpeedPreset preset)
{
    switch (preset) {
    case SpeedPreset::quarter:
        return QStringLiteral("0.25\u00D7");
    case SpeedPreset::half:
        return QStringLiteral("0.5\u00D7");
    case SpeedPreset::oneAndHalf:
        return QStringLiteral("1.5\u00D7");
    case SpeedPreset::double_:
        return QStringLiteral("2\u00D7");
    case SpeedPreset::triple:
        return QStringLiteral("3\u00D7");
    case SpeedPreset::quadruple:
        return QStringLiteral("4\u00D7");
    case SpeedPreset::custom:
        return QStringLiteral("Custom");
    }
    return {};
}

// The pitch wording is fixed text and has to agree with keepsPitch: 0.5, 1.5 and 2 keep the pitch,
// while 0.25, 3 and 4 lie outside the band. Changing the band or a factor means changing these
// lines as well.
QString subtitle(SpeedPreset preset)
{
    switch (preset) {
    case SpeedPreset::quarter:
        return QStringLiteral("Quarter speed \u00B7 pitch follows");
    case SpeedPreset::half:
        return QStringLiteral("Half speed \u00B7 pitch kept");
    case SpeedPreset::oneAndHalf:
        return QStringLiteral("Half again as fast \u00B7 pitch kept");
    case SpeedPreset::double_:
        return QStringLiteral("Twice as fast \u00B7 pitch kept");
    case SpeedPreset::triple:
        return QStringLiteral("Three times faster \u00B7 pitch follows");
    case SpeedPreset::quadruple:
        return QStringLiteral("Four times faster \u00B7 pitch follows");
    case SpeedPreset::custom:
        return QStringLiteral("Set your own speed");
    }
    return {};
}

} // namespace SpeedPresets

double SpeedOptions::speed() const
{
    // The limit matters for custom values, since the fixed factors already lie within it. A custom
    // 10 becomes 4, so 60 seconds of source last 15; a custom 0 becomes 0.25, which keeps
    // outputDuration from dividing by zero.
    return std::clamp(SpeedPresets::factor(preset).value_or(customFactor), 0.25, 4.0);
}

bool SpeedOptions::keepsPitch(double speed)
{
    // Both ends count as inside because the half and double presets sit exactly on them; 0.5 and
    // 2.0 are exact in binary, so the comparison needs no tolerance.
    return speed >= 0.5 && speed <= 2.0;
}
