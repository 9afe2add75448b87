/*
 * Maps file kinds and tool categories to palette colours with two stateless switches.
 */
#include "UI/Components/CatalogueColors.h"

namespace CatalogueColors {

Palette::FileTint tint(FileKind kind)
{
    switch (kind) {
    case FileKind::video: return Palette::FileTint::video;
    case FileKind::audio: return Palette::FileTint::audio;
    case FileKind::image: return Palette::FileTint::image;
    case FileKind::pdf: return Palette::FileTint::pdf;
    case FileKind::document: return Palette::FileTint::document;
    }
    // Reached only by a value outside the cases above. The switch has no default label, so
    // compilers can warn when a new kind lacks a case.
    return Palette::FileTint::document;
}

Palette::TileHue hue(ToolCategory category)
{
    switch (category) {
    case ToolCategory::video: return Palette::TileHue::indigo;
    case ToolCategory::audio: return Palette::TileHue::pink;
    case ToolCategory::images: return Palette::TileHue::teal;
    case ToolCategory::pdf: return Palette::TileHue::red;
    case ToolCategory::ai: return Palette::TileHue::ember;
    }
    // An unlisted category falls back to the same hue as video.
    return Palette::TileHue::indigo;
}

} // namespace CatalogueColors
