#pragma once

#include "UI/Stage/StageServices.h"

#include "Model/FileItem.h"

#include <QWidget>

#include <functional>

class FilePreview;

/// What a one-clip editor shows while its clip is still being probed: the clip's large preview, removable,
/// with the chip "Reading the clip…" at its foot. Used by the GIF stage and the other one-clip editors in
/// place of their scrubber until the clip's length is known. GUI thread; the services outlive it.
class ReadingClip final : public QWidget {
    Q_OBJECT

public:
    ReadingClip(StageServices services, const FileItem &file, std::function<void()> onRemove, QWidget *parent = nullptr);

    FilePreview *preview() const { return m_preview; }

private:
    FilePreview *m_preview;
};
