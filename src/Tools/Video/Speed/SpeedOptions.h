#pragma once

#include <QList>
#include <QString>

#include <optional>

/// The speed choices of the speed tool, in the picker's order.
enum class SpeedPreset { quarter, half, oneAndHalf, double_, triple, quadruple, custom };

namespace SpeedPresets {

const QList<SpeedPreset> &allCases();
/// The case's name: "quarter", "half", "oneAndHalf", "double", "triple", "quadruple", "custom" (its id).
QString toString(SpeedPreset preset);
/// The case with exactly that value, or nothing.
std::optional<SpeedPreset> fromString(const QString &value);
/// The preset's speed; none for custom.
std::optional<double> factor(SpeedPreset preset);
/// "0.25×", "0.5×", "1.5×", "2×", "3×", "4×", "Custom".
QString title(SpeedPreset preset);
/// The picker row's second line, e.g. "Half speed · pitch kept".
QString subtitle(SpeedPreset preset);

} // namespace SpeedPresets

/// The speed tool's settings.
struct SpeedOptions {
    SpeedPreset preset = SpeedPreset::double_;
    /// The speed used when the preset is custom.
    double customFactor = 2.0;

    /// The preset's factor (or the custom one) limited to 0.25…4.
    double speed() const;
    /// Whether the sound keeps its pitch at this options' speed.
    bool keepsPitch() const { return keepsPitch(speed()); }
    /// True from 0.5 to 2, both included: within that band the sound keeps its pitch.
    static bool keepsPitch(double speed);
    /// `sourceSeconds` ÷ speed.
    double outputDuration(double sourceSeconds) const { return sourceSeconds / speed(); }

    bool operator==(const SpeedOptions &) const = default;
};
