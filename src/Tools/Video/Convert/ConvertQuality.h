#pragma once

#include <QList>
#include <QString>

#include <optional>

/// How much of the source's video bitrate a bitrate-based re-encode keeps, in the picker's order.
enum class ConvertQuality { smaller, balanced, best };

namespace ConvertQualities {

const QList<ConvertQuality> &allCases();
/// "smaller", "balanced", "best" (the case's id).
QString toString(ConvertQuality quality);
/// The case with exactly that value, or nothing.
std::optional<ConvertQuality> fromString(const QString &value);
/// The radio row's label: "Smaller", "Balanced", "Best".
QString title(ConvertQuality quality);
/// The radio row's second line.
QString subtitle(ConvertQuality quality);
/// 0.4, 0.7, 1.0.
double bitrateFactor(ConvertQuality quality);

} // namespace ConvertQualities
