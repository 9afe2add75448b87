#pragma once

#include <QString>

#include <array>
#include <optional>

/// The tone of scanned pages. Stored by its string value.
enum class ScanColorMode { color, grayscale, blackAndWhite };

namespace ScanColorModes {
inline constexpr std::array<ScanColorMode, 3> all{ScanColorMode::color, ScanColorMode::grayscale,
                                                  ScanColorMode::blackAndWhite};
/// "color", "grayscale", "blackAndWhite".
QString toString(ScanColorMode mode);
std::optional<ScanColorMode> fromString(const QString &value);
/// "Color" / "Grayscale" / "Black & white".
QString title(ScanColorMode mode);
QString subtitle(ScanColorMode mode);
} // namespace ScanColorModes

/// The scan-to-PDF tool's settings.
struct ScanToPdfOptions {
    ScanColorMode colorMode = ScanColorMode::color;
    bool operator==(const ScanToPdfOptions &) const = default;
};
