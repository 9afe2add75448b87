#pragma once

#include "UI/Video/ToolJobStrip.h"

class ImageResizeModel;

/// The image resize tool's strip: "Longest side" tiles (Social, Full HD, 4K, Half), the size one photo gets
/// (else the setting) as the figure, the resize options panel, and "Resize" with the image count. GUI thread.
class ImageResizeStrip final : public ToolJobStrip {
    Q_OBJECT

public:
    ImageResizeStrip(StripContext &context, AppModel &app, ImageResizeModel &resize, QWidget *parent = nullptr);
};
