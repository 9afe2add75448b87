#pragma once

#include <QList>
#include <QString>

#include <optional>

/// How many times wider and taller the upscale tool makes a photo; the raw value is the factor itself.
enum class UpscaleFactor { x2 = 2, x4 = 4 };

namespace UpscaleFactors {

/// Every factor, in the order the picker lists them.
const QList<UpscaleFactor> &allCases();
/// The stored raw value (also the id): 2 or 4.
int rawValue(UpscaleFactor factor);
std::optional<UpscaleFactor> fromRawValue(int rawValue);
/// "2×", "4×".
QString title(UpscaleFactor factor);
QString subtitle(UpscaleFactor factor);

} // namespace UpscaleFactors
