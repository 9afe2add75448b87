#pragma once

#include "Engine/Job.h"
#include "Tools/Video/ExtractFrames/ExtractFramesOptions.h"

#include <QString>

class CancelToken;

/// Saves still frames of a video as numbered PNG or JPEG files in a new folder. Stateless; any worker thread.
class VideoFrameExtractor {
public:
    /// The file name of frame `number` (from 1) of `total`: "<baseName>-<number>.<ext>", the number padded
    /// with zeros to the digits of `total`, at least 4 ("Clip-0007.png").
    static QString frameFileName(const QString &baseName, int number, int total, FrameImageFormat format);

    /// Creates `folder` (with missing parents) and writes one image per frame time of `options`, each the
    /// frame showing at exactly that time, upright, at the video's full size. Frames are decoded in time
    /// order on the calling thread, compressed on a few worker threads (a few frames in flight) and written
    /// in order; progress after each file. Returns the total size of the files in bytes.
    /// Throws ToolError "This file has no video to take frames from." (no video track, or the file cannot be
    /// opened; nothing is created), "There are no frames to extract." (no duration; nothing is created),
    /// "Pellovane couldn't read this video." (a frame cannot be decoded), "Pellovane couldn't write a frame
    /// image."; FileSystemError when the folder cannot be made; Cancelled before the next frame is decoded
    /// or written once `cancel` fires. Frames already written stay in the folder.
    qint64 extract(const QString &sourcePath, const QString &folder, const QString &baseName,
                   const ExtractFramesOptions &options, const ProgressCallback &progress,
                   const CancelToken &cancel) const;
};
