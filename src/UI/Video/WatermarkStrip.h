#pragma once

#include "UI/Video/ToolJobStrip.h"

class WatermarkModel;

/// The video watermark tool's strip: "Add" (a logo chip that asks for a picture, a text chip that turns the
/// text on and selects it), the layers as its figure, and "Add watermark" for the first video of the list,
/// enabled once the watermark has something to draw. No options panel. GUI thread.
class WatermarkStrip final : public ToolJobStrip {
    Q_OBJECT

public:
    WatermarkStrip(StripContext &context, AppModel &app, WatermarkModel &watermark, QWidget *parent = nullptr);
};
