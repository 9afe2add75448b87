#pragma once

#include "DesignSystem/Tokens/Palette.h"
#include "Model/FileKind.h"
#include "Model/ToolCategory.h"

/// The design system's colours for the catalogue's file kinds and tool categories: the one place that knows
/// both, so the design system stays free of files and tools.
namespace CatalogueColors {

/// The tint a file of `kind` is shown with.
Palette::FileTint tint(FileKind kind);

/// The hue of `category`'s tile.
Palette::TileHue hue(ToolCategory category);

} // namespace CatalogueColors
