#pragma once

#include "UI/Video/ToolJobStrip.h"

class AudioConvertModel;

/// The audio convert tool's strip: "Convert to" tiles (M4A, MP3, WAV, AIFF), the expected total size against
/// the sources (`SizeResult`, "Estimating…" while a length is unknown), the convert options panel, and
/// "Convert" (with the file count from two files) over the whole list. GUI thread.
class AudioConvertStrip final : public ToolJobStrip {
    Q_OBJECT

public:
    AudioConvertStrip(StripContext &context, AppModel &app, AudioConvertModel &convert, QWidget *parent = nullptr);
};
