#pragma once

#include <QList>
#include <QString>

#include <optional>

/// The GIF tool's size and rate presets; stable string values "small", "medium", "custom". Pure; any thread.
enum class GifPreset { small, medium, custom };

namespace GifPresets {

QList<GifPreset> all();
QString toString(GifPreset preset);
std::optional<GifPreset> fromString(const QString &value);

QString title(GifPreset preset);
/// The picker's second line: "480 px · 12 fps", "720 px · 15 fps", "Choose width and fps".
QString subtitle(GifPreset preset);

/// The preset's own width in pixels and frame rate; nothing for `custom`.
std::optional<int> fixedWidth(GifPreset preset);
std::optional<double> fixedFPS(GifPreset preset);

} // namespace GifPresets

/// The settings of one GIF, owned by the GIF tool's model; a plain value.
struct GifOptions {
    GifPreset preset = GifPreset::small;
    double customWidth = 480; ///< pixels, used with the custom preset
    double customFPS = 12;    ///< frames per second, used with the custom preset
    std::optional<double> rangeStart; ///< seconds; absent means the start of the video
    std::optional<double> rangeEnd;   ///< seconds; absent means the end of the video
    bool targetSizeEnabled = false;
    double targetMB = 10; ///< megabytes of 1,000,000 bytes

    /// The preset's width, else the custom width truncated toward zero.
    int baseWidth() const;
    /// The preset's frame rate, else the custom one.
    double baseFPS() const;

    bool operator==(const GifOptions &) const = default;
};
