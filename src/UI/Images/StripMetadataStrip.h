#pragma once

#include "UI/Video/ToolJobStrip.h"

class StripMetadataModel;

/// The metadata removal tool's strip: "Remove" tiles (Location, Everything), "Same photo" over what goes as
/// the figure, the options panel, and "Clean" with the image count. GUI thread.
class StripMetadataStrip final : public ToolJobStrip {
    Q_OBJECT

public:
    StripMetadataStrip(StripContext &context, AppModel &app, StripMetadataModel &strip, QWidget *parent = nullptr);
};
