#pragma once

#include "UI/Video/ToolJobStrip.h"

class ImageWatermarkModel;

/// The photo watermark tool's strip: "Add" (a logo chip that asks for a picture, a text chip that turns the
/// text on and selects it), the layers switched on as its figure, and "Add watermark" with the image count
/// over the whole list, enabled once there are files and the watermark has something to draw. No options
/// panel. GUI thread.
class ImageWatermarkStrip final : public ToolJobStrip {
    Q_OBJECT

public:
    ImageWatermarkStrip(StripContext &context, AppModel &app, ImageWatermarkModel &watermark, QWidget *parent = nullptr);
};
