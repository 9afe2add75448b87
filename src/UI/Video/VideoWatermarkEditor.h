#pragma once

#include "UI/Editors/WatermarkEditorTraits.h"

/// The video watermark tool's editor is the shared watermark editor (`WatermarkEditor`) over a playing
/// video: these are what differ from its defaults. The base is the video's still (filling the frame) until the player draws, at
/// the video's display aspect, 16 : 9 until that is probed; the frame grows to 300 points; the transport row
/// (play, scrubber, time) sits between the preview and the hint; the frame's rounding and edge lie over the
/// playing picture; Esc leaves the inline field committing, as Return does; the hint does not count files.
/// GUI thread.
namespace VideoWatermarkEditor {

WatermarkEditorTraits traits();

} // namespace VideoWatermarkEditor
