/*
 * Resolves a preset to the width and frame rate the planner starts from. The fixed presets carry
 * their own numbers and `custom` has none, so `baseWidth` and `baseFPS` then fall through to the
 * user's values. Those may still be zero, negative or, for the rate, not a number;
 * `GifPlanner::plan` turns them into usable ones.
 */
#include "Tools/Video/Gif/GifOptions.h"

#include "Tools/Shared/StringValues.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace GifPresets {

QList<GifPreset> all()
{
    return {GifPreset::small, GifPreset::medium, GifPreset::custom};
}

QString toString(GifPreset preset)
{
    switch (preset) {
    case GifPreset::small:
        return QStringLiteral("small");
    case GifPreset::medium:
        return QStringLiteral("medium");
    case GifPreset::custom:
        return QStringLiteral("custom");
    }
    // Reached only by a value outside the enum. The switch has no default, so compilers can warn
    // about a preset that was added but not handled.
    return {};
}

std::optional<GifPreset> fromString(const QString &value)
{
    return fromStringValue<GifPreset>(all(), value, [](GifPreset candidate) { return toString(candidate); });
}

QString title(GifPreset preset)
{
    switch (preset) {
    case GifPreset::small:
        return QStringLiteral("Small");
    case GifPreset::medium:
        return QStringLiteral("Medium");
    case GifPreset::custom:
        return QStringLiteral("Custom");
    }
    return {};
}

QString subtitle(GifPreset preset)
{
    const std::optional<int> width = fixedWidth(preset);
    const std::optional<double> fps = fixedFPS(preset);
    if (!width || !fps)
        return QStringLiteral("Choose width and fps");
    // Built from the same numbers the plan uses, so the label follows them; 12.0 prints as "12".
    return QStringLiteral("%1 px · %2 fps").arg(*width).arg(*fps);
}

std::optional<int> fixedWidth(GifPreset preset)
{
    switch (preset) {
    case GifPreset::small:
        return 480;
    case GifPreset::medium:
        return 720;
    case GifPreset::custom:
        break;
    }
    return std::nullopt;
}

std::optional<double> fixedFPS(GifPreset preset)
{
    switch (preset) {
    case GifPreset::small:
        return 12.0;
    case GifPreset::medium:
        return 15.0;
    case GifPreset::custom:
        break;
    }
    return std::nullopt;
}

} // namespace GifPresets

int GifOptions::baseWidth() const
{
    if (const std::optional<int> fixed = GifPresets::fixedWidth(preset))
        return *fixed;
    // A width no screen offers (not a number, out of range) is held to what an int carries.
    if (std::isnan(customWidth))
        return 0;
    // Converting a double outside the range of int is undefined, so the clamp must come before the
    // cast. 480.9 gives 480 and -3.7 gives -3.
    const double limit = double(std::numeric_limits<int>::max());
    return int(std::trunc(std::clamp(customWidth, -limit, limit)));
}

double GifOptions::baseFPS() const
{
    return GifPresets::fixedFPS(preset).value_or(customFPS);
}
