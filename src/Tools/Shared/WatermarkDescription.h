#pragma once

#include <QColor>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

/// Where one watermark layer sits on a frame. `centerX` and `centerY` are fractions of the frame's width and
/// height measured from its top-left corner; `sizeFraction` is the logo's width over the frame's width, but
/// the text's font size over the frame's height; `opacity` runs from 0 to 1. Stored values are not limited:
/// renderers call `clamped` first.
struct WatermarkPlacement {
    double centerX = 0.5;
    double centerY = 0.5;
    double sizeFraction = 0.1;
    double opacity = 1.0;

    /// A copy with both centres and the opacity limited to 0…1 and the size to [minSize, maxSize].
    WatermarkPlacement clamped(double minSize, double maxSize) const;

    bool operator==(const WatermarkPlacement &) const = default;
};

size_t qHash(const WatermarkPlacement &placement, size_t seed = 0) noexcept;

/// A colour as four components from 0 to 1 in the RGB colour space.
struct RGBAColor {
    double red = 1.0;
    double green = 1.0;
    double blue = 1.0;
    double alpha = 1.0;

    static RGBAColor white() { return RGBAColor{1.0, 1.0, 1.0, 1.0}; }
    /// The colour with each component limited to 0…1.
    QColor qColor() const;

    bool operator==(const RGBAColor &) const = default;
};

size_t qHash(const RGBAColor &color, size_t seed = 0) noexcept;

/// The family of font the watermark text is drawn in.
enum class WatermarkFontDesign { system, serif, rounded, monospaced };

namespace WatermarkFontDesigns {

/// Every design, in the order the editors list them.
const QList<WatermarkFontDesign> &allCases();
/// Stable raw value: "system", "serif", "rounded", "monospaced" (also the design's id).
QString toString(WatermarkFontDesign design);
/// The design with exactly that raw value (letter case counts), or nothing.
std::optional<WatermarkFontDesign> fromString(const QString &rawValue);
/// "Sans", "Serif", "Rounded", "Mono".
QString title(WatermarkFontDesign design);

} // namespace WatermarkFontDesigns

/// One watermark: an optional logo layer and an optional text layer, each with its own placement. A plain
/// value held by a watermark model and copied into every job; the video, image and PDF watermarkers read it
/// with the same geometry (see WatermarkGraphics).
struct WatermarkSpec {
    /// Size limits that renderers and editors apply to each layer's `sizeFraction`.
    static constexpr double logoMinSize = 0.02;
    static constexpr double logoMaxSize = 0.9;
    static constexpr double textMinSize = 0.015;
    static constexpr double textMaxSize = 0.3;

    std::optional<QUrl> logoURL;
    bool logoEnabled = false;
    WatermarkPlacement logoPlacement{0.8, 0.85, 0.22, 0.9};
    QString text;
    RGBAColor textColor = RGBAColor::white();
    bool textEnabled = false;
    bool textBold = true;
    bool textItalic = false;
    WatermarkFontDesign textDesign = WatermarkFontDesign::system;
    WatermarkPlacement textPlacement{0.5, 0.9, 0.05, 0.95};

    /// The logo is enabled and has a file, or the text is enabled and has visible characters. A logo counts
    /// before its file is known to be readable.
    bool hasAnything() const;
    /// The text with white space and line breaks trimmed from both ends.
    QString trimmedText() const;
    /// Whether the text layer will be drawn: enabled, with visible characters.
    bool drawsText() const;

    /// The sentence every watermarker fails with when the watermark has nothing to draw.
    static QString nothingToDrawMessage();

    bool operator==(const WatermarkSpec &) const = default;
};
