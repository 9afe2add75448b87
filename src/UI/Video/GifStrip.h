#pragma once

#include "UI/Video/ToolJobStrip.h"

class GifModel;

/// The GIF tool's strip: "Size" tiles (Chat, Sharp, Custom), the planned GIF's size and shape as its figure,
/// the GIF options panel, and "Make GIF" for the first listed clip, enabled once its plan has frames.
/// GUI thread.
class GifStrip final : public ToolJobStrip {
    Q_OBJECT

public:
    GifStrip(StripContext &context, AppModel &app, GifModel &gif, QWidget *parent = nullptr);
};
