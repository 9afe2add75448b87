#pragma once

#include "Platform/Vision/ForegroundSegmenter.h"
#include "Platform/Vision/VisionModelFiles.h"

#include <QImage>

#include <mutex>
#include <optional>

/// The background model for one batch of the remove-background tool: loaded when the first photo needs it
/// (seconds and about 2 GB), then shared by every job that holds this object and freed with the last of
/// them. The tool's model makes one per batch and hands it to each job. Any thread: loading happens once,
/// under a lock; the loaded model may run on several threads at once.
class SubjectModel {
public:
    explicit SubjectModel(VisionModelFiles files = VisionModelFiles());

    /// Whether the runtime is built in and the model file is present (looks at the disk).
    bool isAvailable() const;

    /// The foreground mask of `image` (see ForegroundSegmenter::mask), loading the model first if needed.
    /// Throws ToolError "The background removal model is missing from this build." when the runtime or the
    /// model file is missing, "Pellovane couldn't load the background removal model." when loading fails
    /// (tried again on the next call), VisionError when the model fails on the picture, Cancelled.
    QImage mask(const QImage &image, const CancelToken &cancel) const;

    static QString missingSentence();

private:
    const ForegroundSegmenter &segmenter() const;

    VisionModelFiles m_files;
    mutable std::mutex m_mutex;
    mutable std::optional<ForegroundSegmenter> m_segmenter;
};
