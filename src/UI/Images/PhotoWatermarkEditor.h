#pragma once

#include "UI/Editors/WatermarkEditorTraits.h"

/// The photo watermark tool's editor is the shared watermark editor (`WatermarkEditor`) over the first photo:
/// these are what differ from its defaults. The photo itself, upright, is read as the base, at its probed
/// aspect until then; the hint counts photos. GUI thread.
namespace PhotoWatermarkEditor {

WatermarkEditorTraits traits();

} // namespace PhotoWatermarkEditor
