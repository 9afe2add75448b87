#pragma once

#include "DesignSystem/Tokens/Palette.h"

#include <QFont>
#include <QString>

#include <optional>

namespace pv {

/// The sixteen text styles of the application.
enum class TypeToken {
    display, title, body, bodyEmphasis, secondary, section, displayXL, displayL, displayM, title2, bodyStrong,
    caption, label, small, smallStrong, tag
};

/// One row of the type scale. Sizes and tracking are in logical pixels.
struct TypeSpec {
    double px;
    QFont::Weight weight;
    double trackingPx;
    bool caps;
    bool monoDigits;
};

/// The row of `token` in the type scale.
TypeSpec typeSpec(TypeToken token);
/// True for displayXL, displayL and displayM.
bool isDisplay(TypeToken token);
/// True for section, label and tag: they paint in capitals while the text stays as written.
bool isUppercased(TypeToken token);
/// The colour the token carries itself (secondary, section, caption, label), else nothing.
std::optional<Dyn> foreground(TypeToken token);

/// The application's font family: Inter when installed, else the system's general font.
QString appFamily();
/// The token's font: family, point size from the pixel size of the scale, weight, letter spacing (always set)
/// and capitals. GUI thread (reads the primary screen's resolution).
QFont font(TypeToken token);

} // namespace pv
