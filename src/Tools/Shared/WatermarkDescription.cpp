/*
 * Limits, hashes and names the values that describe a watermark, and decides whether one has
 * anything to draw. The limiting methods return new values, so the stored settings keep their
 * out-of-range numbers. Font designs are read back by searching `allCases` for a matching
 * `toString`, while `hasAnything` builds on `drawsText` and that on `trimmedText`, so all three
 * agree on what counts as text.
 */
#include "Tools/Shared/WatermarkDescription.h"

#include <algorithm>

WatermarkPlacement WatermarkPlacement::clamped(double minSize, double maxSize) const
{
    WatermarkPlacement result = *this;
    result.centerX = std::clamp(centerX, 0.0, 1.0);
    result.centerY = std::clamp(centerY, 0.0, 1.0);
    // `std::clamp` needs `minSize` <= `maxSize`. With the logo limits 0.02 and 0.9, a size of 1.5
    // becomes 0.9.
    result.sizeFraction = std::clamp(sizeFraction, minSize, maxSize);
    result.opacity = std::clamp(opacity, 0.0, 1.0);
    return result;
}

size_t qHash(const WatermarkPlacement &placement, size_t seed) noexcept
{
    // Covers the same four fields as the defaulted `==`, so equal placements hash alike.
    return qHashMulti(seed, placement.centerX, placement.centerY, placement.sizeFraction, placement.opacity);
}

QColor RGBAColor::qColor() const
{
    // Limited first because `fromRgbF` takes a colour component above 1 as extended RGB and
    // rejects an alpha outside 0…1 as invalid.
    return QColor::fromRgbF(float(std::clamp(red, 0.0, 1.0)), float(std::clamp(green, 0.0, 1.0)),
                            float(std::clamp(blue, 0.0, 1.0)), float(std::clamp(alpha, 0.0, 1.0)));
}

size_t qHash(const RGBAColor &color, size_t seed) noexcept
{
    return qHashMulti(seed, color.red, color.green, color.blue, color.alpha);
}

namespace WatermarkFontDesigns {

const QList<WatermarkFontDesign> &allCases()
{
    // Built once, on the first call. A design missing here could not be read back by `fromString`.
    static const QList<WatermarkFontDesign> cases{WatermarkFontDesign::system, WatermarkFontDesign::serif,
                                                  WatermarkFontDesign::rounded, WatermarkFontDesign::monospaced};
    return cases;
}

QString toString(WatermarkFontDesign design)
{
    switch (design) {
    case WatermarkFontDesign::system:
        return QStringLiteral("system");
    case WatermarkFontDesign::serif:
        return QStringLiteral("serif");
    case WatermarkFontDesign::rounded:
        return QStringLiteral("rounded");
    case WatermarkFontDesign::monospaced:
        return QStringLiteral("monospaced");
    }
    // Reached only by a value that is none of the enumerators.
    return QStringLiteral("system");
}

std::optional<WatermarkFontDesign> fromString(const QString &rawValue)
{
    for (const WatermarkFontDesign design : allCases()) {
        if (toString(design) == rawValue)
            return design;
    }
    return std::nullopt;
}

QString title(WatermarkFontDesign design)
{
    switch (design) {
    case WatermarkFontDesign::system:
        return QStringLiteral("Sans");
    case WatermarkFontDesign::serif:
        return QStringLiteral("Serif");
    case WatermarkFontDesign::rounded:
        return QStringLiteral("Rounded");
    case WatermarkFontDesign::monospaced:
        return QStringLiteral("Mono");
    }
    return QStringLiteral("Sans");
}

} // namespace WatermarkFontDesigns

QString WatermarkSpec::trimmedText() const
{
    // QString::trimmed removes every Unicode white space, line breaks included, from both ends.
    return text.trimmed();
}

bool WatermarkSpec::drawsText() const
{
    // Text of only spaces or line breaks trims to empty and draws nothing.
    return textEnabled && !trimmedText().isEmpty();
}

bool WatermarkSpec::hasAnything() const
{
    return (logoEnabled && logoURL.has_value()) || drawsText();
}

QString WatermarkSpec::nothingToDrawMessage()
{
    return QStringLiteral("Add a logo or some text to use as the watermark.");
}
