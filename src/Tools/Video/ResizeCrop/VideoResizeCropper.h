#pragma once

#include "Engine/Job.h"
#include "Platform/Media/Composition.h"

#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QTransform>

class CancelToken;
class MediaAsset;

/// Writes an MPEG-4 movie showing one rectangle of a video's upright picture, scaled to a pixel size.
/// Stateless; any worker thread.
class VideoResizeCropper {
public:
    /// The rectangle of `natural` size through `transform`, as absolute sides.
    static QSizeF displaySize(const QSizeF &natural, const QTransform &transform);

    /// The video composition that shows `cropNorm` (fractions of the upright frame, origin top-left) of the
    /// asset's first video track stretched over `outputSize` (sides at least 2), at the track's rate rounded
    /// (30 when it reports 1 or less), tagged Rec. 709. Throws ToolError "This file has no video to crop."
    /// and "Pellovane couldn't read this video's size.".
    static VideoComposition composition(const MediaAsset &asset, const QRectF &cropNorm, const QSizeF &outputSize);

    /// Writes the movie to `outputPath` (an old file there is removed first), keeping the source's sound as
    /// it is. Throws the ToolErrors of `composition`, "Pellovane couldn't read this video." (the media layer's
    /// error as its cause), "Couldn't set up the crop.", "Couldn't finish the cropped video." (FFmpeg's text
    /// as detail), Cancelled.
    void exportVideo(const QString &sourcePath, const QString &outputPath, const QRectF &cropNorm,
                     const QSizeF &outputSize, const ProgressCallback &progress, const CancelToken &cancel) const;
};
