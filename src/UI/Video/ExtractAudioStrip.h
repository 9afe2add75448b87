#pragma once

#include "UI/Video/ToolJobStrip.h"

class ExtractAudioModel;

/// The extract-audio tool's strip: "Save as" tiles (M4A, MP3, WAV), the expected total size as its figure
/// ("Estimating…" until every length is known), the extract-audio options panel, and "Extract audio" (with
/// the file count from two files) over the whole list. GUI thread.
class ExtractAudioStrip final : public ToolJobStrip {
    Q_OBJECT

public:
    ExtractAudioStrip(StripContext &context, AppModel &app, ExtractAudioModel &extract, QWidget *parent = nullptr);
};
