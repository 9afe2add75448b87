#pragma once

#include "UI/Video/ToolJobStrip.h"

class ExtractFramesModel;

/// The extract-frames tool's strip: "Frames" tiles (every second, twelve, a thumbnail, custom), the number of
/// images all files give as its figure, the extract-frames options panel, and "Extract frames" (with the
/// file count from two files) over the whole list. GUI thread.
class ExtractFramesStrip final : public ToolJobStrip {
    Q_OBJECT

public:
    ExtractFramesStrip(StripContext &context, AppModel &app, ExtractFramesModel &frames, QWidget *parent = nullptr);
};
