#pragma once

#include "UI/Video/ToolJobStrip.h"

class TrimModel;

/// The trim tool's strip: "The marked part" (keep it or cut it out), the kept length as its figure, the trim
/// options panel, and "Trim" for the first listed clip, enabled once something is trimmed. GUI thread.
class TrimStrip final : public ToolJobStrip {
    Q_OBJECT

public:
    TrimStrip(StripContext &context, AppModel &app, TrimModel &trim, QWidget *parent = nullptr);
};
