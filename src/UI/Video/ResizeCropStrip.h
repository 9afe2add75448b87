#pragma once

#include "UI/Video/ToolJobStrip.h"

class ResizeCropModel;

/// The resize-and-crop tool's strip: "Shape" tiles (9:16, 1:1, 16:9, Original), the output size as its figure,
/// the resize-and-crop options panel, and "Crop", "Resize" or "Crop & resize" for the first listed clip,
/// enabled once a shape is picked or resizing is on. GUI thread.
class ResizeCropStrip final : public ToolJobStrip {
    Q_OBJECT

public:
    ResizeCropStrip(StripContext &context, AppModel &app, ResizeCropModel &resize, QWidget *parent = nullptr);
};
