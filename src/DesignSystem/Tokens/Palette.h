#pragma once

#include "Model/FileKind.h"

#include <QColor>

/// Named colours of the design, each with a light and a dark variant.
namespace Palette {

enum class Appearance { light, dark };

/// One tint per file kind, in the order video, audio, image, pdf, document.
enum class FileTint { video, audio, image, pdf, document };

/// The tint a file kind is shown with.
FileTint tint(FileKind kind);

/// The tint's own colour: indigo, pink, teal, red and gray.
QColor base(FileTint tint, Appearance appearance = Appearance::light);
/// `base` at 12 % opacity, the fill behind a file's symbol.
QColor fill(FileTint tint, Appearance appearance = Appearance::light);

} // namespace Palette
