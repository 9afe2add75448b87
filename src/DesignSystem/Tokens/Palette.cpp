/*
 * Supplies the colours and gradients that need computing, beside the constants of the header. File
 * tints are looked up by kind and appearance, and the translucent fill is derived from the same
 * lookup. The gradients share one two-stop builder and differ in axis and colours; they use the
 * coordinates of the rectangle passed in, so they must be rebuilt when it moves or resizes.
 */
#include "DesignSystem/Tokens/Palette.h"

#include <utility>

namespace Palette {

QColor base(FileTint tint, Appearance appearance)
{
    const bool dark = appearance == Appearance::dark;
    switch (tint) {
    case FileTint::video: return dark ? QColor(94, 92, 230) : QColor(88, 86, 214);     // indigo
    case FileTint::audio: return dark ? QColor(255, 55, 95) : QColor(255, 45, 85);     // pink
    case FileTint::image: return dark ? QColor(64, 200, 224) : QColor(48, 176, 199);   // teal
    case FileTint::pdf: return dark ? QColor(255, 69, 58) : QColor(255, 59, 48);       // red
    case FileTint::document: return dark ? QColor(152, 152, 157) : QColor(142, 142, 147); // gray
    }
    // Reached only by a value outside the enumeration; the result is an invalid QColor.
    return {};
}

QColor fill(FileTint tint, Appearance appearance)
{
    QColor color = base(tint, appearance);
    // Replaces the alpha and leaves the RGB alone, so a change to a tint in `base` carries over to
    // its fill.
    color.setAlphaF(0.12f);
    return color;
}

} // namespace Palette

namespace Palette {

namespace {

QLinearGradient twoStops(QPointF from, QPointF to, const QColor &start, const QColor &end)
{
    QLinearGradient gradient(from, to);
    gradient.setColorAt(0, start);
    gradient.setColorAt(1, end);
    return gradient;
}

} // namespace

QLinearGradient emberGradient(const QRectF &rect)
{
    return twoStops(rect.topLeft(), rect.bottomLeft(), emberTop, emberBottom);
}

QLinearGradient emberBar(const QRectF &rect)
{
    return twoStops(rect.topLeft(), rect.topRight(), emberBarStart, emberBottom);
}

QLinearGradient tileGradient(TileHue hue, const QRectF &rect)
{
    // Starts as the indigo pair, so a value outside the enumeration still gets a defined gradient.
    std::pair<quint32, quint32> stops{0x6F74F0, 0x5157D8};
    switch (hue) {
    case TileHue::indigo: stops = {0x6F74F0, 0x5157D8}; break;
    case TileHue::pink: stops = {0xF2668F, 0xD9416F}; break;
    case TileHue::teal: stops = {0x35C3C0, 0x1EA5A3}; break;
    case TileHue::red: stops = {0xF1645A, 0xD8443B}; break;
    case TileHue::ember: stops = {0xFF8A45, 0xE8590C}; break;
    }
    return twoStops(rect.topLeft(), rect.bottomLeft(), pv::hex(stops.first), pv::hex(stops.second));
}

} // namespace Palette
