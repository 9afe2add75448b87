/*
 * Turns a text style token into a font and, for some tokens, a colour. One table holds size,
 * weight, tracking and flags, and the other queries read their answers from it, so a style is
 * changed in one place. Building a font combines that row with the application's family and the
 * primary screen's resolution.
 */
#include "DesignSystem/Typography.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

namespace pv {

TypeSpec typeSpec(TypeToken token)
{
    switch (token) {
    case TypeToken::display: return {28, QFont::DemiBold, -0.4, false, false};
    case TypeToken::title: return {17, QFont::DemiBold, 0, false, false};
    case TypeToken::body: return {13, QFont::Normal, 0, false, false};
    case TypeToken::bodyEmphasis: return {13, QFont::Medium, 0, false, false};
    case TypeToken::secondary: return {11, QFont::Normal, 0, false, false};
    // Tracking is written as size times a fraction of it, here 10 * 0.06 = 0.6 px; when a size
    // changes, both numbers must change together.
    case TypeToken::section: return {10, QFont::DemiBold, 10 * 0.06, true, false};
    case TypeToken::displayXL: return {118, QFont::Bold, 118 * -0.055, false, true};
    case TypeToken::displayL: return {38, QFont::Bold, 38 * -0.035, false, true};
    case TypeToken::displayM: return {25, QFont::Bold, 25 * -0.03, false, true};
    case TypeToken::title2: return {15, QFont::DemiBold, 0, false, false};
    case TypeToken::bodyStrong: return {13, QFont::DemiBold, 0, false, false};
    case TypeToken::caption: return {11.5, QFont::Normal, 0, false, false};
    case TypeToken::label: return {10.5, QFont::DemiBold, 10.5 * 0.04, true, false};
    case TypeToken::small: return {12.5, QFont::Normal, 0, false, false};
    case TypeToken::smallStrong: return {12.5, QFont::DemiBold, 0, false, false};
    case TypeToken::tag: return {9.5, QFont::Bold, 9.5 * 0.05, true, false};
    }
    // Same values as `body`, for a token outside the enumeration.
    return {13, QFont::Normal, 0, false, false};
}

bool isDisplay(TypeToken token) { return typeSpec(token).monoDigits; }

bool isUppercased(TypeToken token) { return typeSpec(token).caps; }

std::optional<Dyn> foreground(TypeToken token)
{
    switch (token) {
    case TypeToken::secondary: return Palette::secondaryLabel;
    case TypeToken::section: return Palette::tertiaryLabel;
    case TypeToken::caption: return Palette::fg2;
    case TypeToken::label: return Palette::fg3;
    // No colour of its own, so the choice is left to the caller.
    default: return std::nullopt;
    }
}

QString appFamily()
{
    // Looked up once, on the first call; a font installed later is not noticed until the
    // application restarts.
    static const QString family = [] {
        const QString inter = QStringLiteral("Inter");
        if (QFontDatabase::families().contains(inter))
            return inter;
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return family;
}

QFont font(TypeToken token)
{
    const TypeSpec spec = typeSpec(token);
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen 96 dpi is assumed, where 13 px becomes 13 * 72 / 96 = 9.75 points.
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    QFont result(appFamily());
    // Points, because pixel sizes are whole numbers and the scale has 11.5, 10.5, 12.5 and 9.5.
    result.setPointSizeF(spec.px * 72.0 / dpi);
    result.setWeight(spec.weight);
    // Absolute spacing is in pixels, matching trackingPx; percentage spacing would read the same
    // number as a share of the glyph width.
    result.setLetterSpacing(QFont::AbsoluteSpacing, spec.trackingPx);
    if (spec.caps)
        result.setCapitalization(QFont::AllUppercase);
    return result;
}

} // namespace pv
