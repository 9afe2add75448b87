#pragma once

#include "UI/Video/JobToolStage.h"

class AppModel;
class AppServices;
class GifModel;

/// The GIF tool's main area: the job stage over one clip (never a batch queue), whose editor marks the part
/// of the first listed file that becomes the GIF on a scrubber with one range, and offers a small preview of
/// the current options on request. While the clip is being probed the editor shows it as `ReadingClip`;
/// with two files or more a note names the clip used. A new first file resets the range and drops the
/// preview; any change of the options (the range included) drops the preview. GUI thread; the models and
/// services outlive it.
class GifStage final : public JobToolStage {
    Q_OBJECT

public:
    GifStage(const ToolStageInputs &inputs, AppModel &app, AppServices &services, GifModel &gif,
             QWidget *parent = nullptr);

    /// "GIFs are made one clip at a time, using <name>."
    static QString oneClipNote(const FileItem &file);
};
