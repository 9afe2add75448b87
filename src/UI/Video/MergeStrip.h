#pragma once

#include "UI/Video/ToolJobStrip.h"

class MergeModel;

/// The merge tool's strip: "Frame" tiles (Match, 16:9, 9:16, 1:1), the joined length and frame as its
/// figure, no options panel, and "Merge <n> videos" over the whole list, enabled from two files on.
/// GUI thread.
class MergeStrip final : public ToolJobStrip {
    Q_OBJECT

public:
    MergeStrip(StripContext &context, AppModel &app, MergeModel &merge, QWidget *parent = nullptr);
};
