#pragma once

#include "Engine/Job.h"
#include "Tools/Video/ResizeCrop/ResizeCropOptions.h"

/// Crops and resizes one video into "<name> cropped.mp4" in the staging folder. A heavy job.
class ResizeCropJob final : public BasicJob {
public:
    ResizeCropJob(FileItem source, ResizeCropOptions options, QUuid id = QUuid::createUuid());

    const ResizeCropOptions &options() const { return m_options; }

    /// The source's file name without its last extension, followed by " cropped.mp4".
    static QString outputName(const FileItem &source);

    /// Uses the item's probed pixel size as the display size when known, else measures the file. Throws
    /// ToolError "This file has no video to crop.", "Pellovane couldn't read this video.", the cropper's
    /// ToolErrors and Cancelled.
    JobOutput run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                  const CancelToken &cancel) const override;

private:
    ResizeCropOptions m_options;
};
