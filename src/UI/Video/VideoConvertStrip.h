#pragma once

#include "UI/Video/ToolJobStrip.h"

class ConvertVideoModel;

/// The convert tool's strip: "Convert to" tiles (MP4, HEVC, ProRes, Rewrap), the expected total size against
/// the sources (`SizeResult`, "Estimating…" while a length is unknown and for ProRes), the convert options
/// panel, and "Convert" (with the file count from two files) over the whole list. GUI thread.
class VideoConvertStrip final : public ToolJobStrip {
    Q_OBJECT

public:
    VideoConvertStrip(StripContext &context, AppModel &app, ConvertVideoModel &convert, QWidget *parent = nullptr);
};
