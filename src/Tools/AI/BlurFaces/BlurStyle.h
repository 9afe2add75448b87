#pragma once

#include <QString>

#include <array>
#include <optional>

/// How the blur-faces tool hides a region. Stored by its string value.
enum class BlurStyle { blur, pixelate };

namespace BlurStyles {
inline constexpr std::array<BlurStyle, 2> all{BlurStyle::blur, BlurStyle::pixelate};
/// "blur", "pixelate".
QString toString(BlurStyle style);
std::optional<BlurStyle> fromString(const QString &value);
/// "Blur" / "Pixelate".
QString title(BlurStyle style);
/// "A soft gaussian blur" / "Blocky, clearly redacted".
QString subtitle(BlurStyle style);
} // namespace BlurStyles

/// The blur-faces tool's settings: what to hide and how.
struct BlurFacesOptions {
    bool blurFaces = true;
    bool blurPlates = true;
    BlurStyle style = BlurStyle::blur;

    /// Whether a run would look for anything at all.
    bool detectsAnything() const { return blurFaces || blurPlates; }
    bool operator==(const BlurFacesOptions &) const = default;
};
