#pragma once

#include <QColor>
#include <QLinearGradient>
#include <QRectF>

namespace pv {

/// A colour with one value for the dark and one for the light appearance. The value is picked where it is
/// painted (the painting widget's own palette), so a subtree forced dark draws the dark value.
struct Dyn {
    QColor dark;
    QColor light;

    QColor pick(bool isDark) const { return isDark ? dark : light; }
    bool operator==(const Dyn &) const = default;
};

/// #RRGGBB with an alpha.
inline QColor hex(quint32 rgb, double alpha = 1.0)
{
    QColor color(int((rgb >> 16) & 0xff), int((rgb >> 8) & 0xff), int(rgb & 0xff));
    color.setAlphaF(float(alpha));
    return color;
}
/// White at an alpha.
inline QColor white(double alpha) { return hex(0xFFFFFF, alpha); }
/// The ink of light surfaces, #141518, at an alpha.
inline QColor ink(double alpha) { return hex(0x141518, alpha); }

} // namespace pv

/// Named colours of the design, each with a light and a dark variant. Immutable constants: any thread.
namespace Palette {

enum class Appearance { light, dark };

/// One tint per file kind, in the order video, audio, image, pdf, document. The screens pick a file's tint
/// (`CatalogueColors::tint`): the design system knows colours, not files.
enum class FileTint { video, audio, image, pdf, document };

/// The tint's own colour: indigo, pink, teal, red and gray.
QColor base(FileTint tint, Appearance appearance = Appearance::light);
/// `base` at 12 % opacity, the fill behind a file's symbol.
QColor fill(FileTint tint, Appearance appearance = Appearance::light);

// System colours as fixed dark/light pairs.
inline const pv::Dyn secondaryLabel{pv::white(0.55), pv::hex(0x000000, 0.50)};
inline const pv::Dyn tertiaryLabel{pv::white(0.25), pv::hex(0x000000, 0.26)};
inline const pv::Dyn quaternary{pv::white(0.10), pv::hex(0x000000, 0.10)};
inline const pv::Dyn separator{pv::white(0.10), pv::hex(0x000000, 0.10)};
inline const pv::Dyn systemRed{pv::hex(0xFF453A), pv::hex(0xFF3B30)};
inline const pv::Dyn systemYellow{pv::hex(0xFFD60A), pv::hex(0xFFCC00)};
/// The window's own background.
inline const pv::Dyn windowBackground{pv::hex(0x1B1C1F), pv::hex(0xEFEEEC)};

/// The application's one accent colour (also the palette's Highlight).
inline const QColor accent = pv::hex(0xE8590C);

// Dynamic colours.
inline const pv::Dyn accentSubtle{pv::hex(0xE8590C, 0.18), pv::hex(0xE8590C, 0.12)};
inline const pv::Dyn groupedSurface{pv::white(0.06), pv::white(0.70)};
inline const pv::Dyn ember{pv::hex(0xFF7A33), pv::hex(0xE8590C)};
inline const pv::Dyn emberFill{pv::hex(0xFF7A33, 0.20), pv::hex(0xFFF1E8)};
inline const pv::Dyn emberSoft{pv::hex(0xFF7A33, 0.18), pv::hex(0xE8590C, 0.12)};
inline const pv::Dyn fg{pv::hex(0xF4F4F5), pv::hex(0x17181B)};
inline const pv::Dyn fg2{pv::white(0.66), pv::ink(0.64)};
inline const pv::Dyn fg3{pv::white(0.50), pv::ink(0.50)};
inline const pv::Dyn hair{pv::white(0.12), pv::ink(0.08)};
inline const pv::Dyn glassLine{pv::white(0.14), pv::ink(0.07)};
inline const pv::Dyn glass2{pv::white(0.08), pv::white(0.62)};
inline const pv::Dyn chip{pv::white(0.10), pv::white(0.70)};
inline const pv::Dyn glassFlat{pv::hex(0x1C1E21, 0.44), pv::white(0.68)};
inline const pv::Dyn glassOverlay{pv::hex(0x1E2023, 0.90), pv::white(0.90)};
inline const pv::Dyn glassSolid{pv::hex(0x2A2B2E), pv::hex(0xF7F6F4)};
inline const pv::Dyn sel{pv::white(0.94), pv::white(1.0)};
inline const pv::Dyn fail{pv::hex(0xFF6B61), systemRed.light};
inline const pv::Dyn failText{pv::hex(0xFF8F87), systemRed.light};
inline const pv::Dyn error = systemRed;
inline const pv::Dyn warning = systemYellow;

// Fixed colours.
inline const QColor inspectorSurface = Qt::transparent;
inline const QColor emberTop = pv::hex(0xFF8A45);
inline const QColor emberBottom = pv::hex(0xE8590C);
inline const QColor emberBarStart = pv::hex(0xFFA067);
inline const QColor selFg = pv::hex(0x141518);
inline const QColor dim = pv::hex(0x060708, 0.5);
inline const QColor paper = pv::hex(0xFBFAF8);

/// `emberTop` → `emberBottom`, top to bottom across `rect`.
QLinearGradient emberGradient(const QRectF &rect);
/// `emberBarStart` → `emberBottom`, leading to trailing across `rect`.
QLinearGradient emberBar(const QRectF &rect);
/// The hues of the tool categories' tiles. The screens pick a category's hue (`CatalogueColors::hue`).
enum class TileHue { indigo, pink, teal, red, ember };

/// The opaque top-to-bottom gradient of a tile of `hue` across `rect`.
QLinearGradient tileGradient(TileHue hue, const QRectF &rect);

} // namespace Palette
