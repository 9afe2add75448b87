#include "DesignSystem/Tokens/Palette.h"

namespace Palette {

FileTint tint(FileKind kind)
{
    switch (kind) {
    case FileKind::video:
        return FileTint::video;
    case FileKind::audio:
        return FileTint::audio;
    case FileKind::image:
        return FileTint::image;
    case FileKind::pdf:
        return FileTint::pdf;
    case FileKind::document:
        return FileTint::document;
    }
    return FileTint::document;
}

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
    return {};
}

QColor fill(FileTint tint, Appearance appearance)
{
    QColor color = base(tint, appearance);
    color.setAlphaF(0.12f);
    return color;
}

} // namespace Palette
