#pragma once

#include "Engine/Job.h"
#include "Tools/Video/Gif/GifPlanner.h"

#include <QString>

class CancelToken;

/// Writes the GIF a plan describes from a video file through the media layer's GIF encoder, and turns its
/// failures into the GIF tool's sentences. Stateless; any worker thread, several at once.
namespace VideoGifWriter {

enum class Destination {
    replace,      ///< a file at the destination is removed first (a job's output in its staging folder)
    privateEmpty, ///< the destination is an empty file the caller made private to the user; written in place
};

/// Writes `plan.frameCount` frames from `plan.start` at `plan.fps`, `plan.width` wide (never wider than the
/// video) and as high as the video's aspect makes it. Progress rises by one step per frame and reaches 1.0
/// once the file is complete. Nothing of a GIF that fails or is cancelled is left at the destination (a
/// private file is emptied).
/// Throws ToolError "This file has no video to turn into a GIF.", "Pellovane couldn't read this video." (the
/// source cannot be opened), "Couldn't create the GIF.", "Couldn't read any frames from this clip.",
/// "Couldn't finish the GIF." (each with the media layer's error as cause where there is one); Cancelled;
/// FileSystemError when an old file cannot be removed.
void write(const QString &sourcePath, const QString &destination, const GifPlan &plan,
           const ProgressCallback &progress, const CancelToken &cancel,
           Destination mode = Destination::replace);

} // namespace VideoGifWriter
