#pragma once

#include "Engine/Job.h"
#include "Platform/Media/Composition.h"
#include "Tools/Shared/WatermarkDescription.h"

#include <QList>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

class CancelToken;
class MediaAsset;

/// Burns a watermark's logo and text into every frame of a video and writes a new MPEG-4 file; HLG and PQ
/// sources are tone-mapped to SDR Rec. 709 on the way. Stateless; any worker thread.
class VideoWatermarker {
public:
    /// The still layers drawn over a `renderSize` frame, back to front: the logo (when enabled, with a file
    /// that can be read), then the trimmed text (when enabled and not blank). A layer that cannot be made is
    /// left out without an error.
    static QList<VideoOverlay> buildOverlay(QSize renderSize, const WatermarkSpec &spec);

    /// A layer's rectangle in the frame (origin top-left) from its clamped placement and its content size;
    /// the same rectangle the bottom-up rule x = cX·W − w/2, y = H − cY·H − h/2 (rounded) describes.
    static QRectF frame(const WatermarkPlacement &center, const QSizeF &size, const QSizeF &renderSize);

    /// The video composition of the asset with the watermark on it: tone-mapped and tagged Rec. 709 for an
    /// HDR source, the plain picture for any other. Throws ToolError "This file has no video to watermark.",
    /// "Add a logo or some text to use as the watermark." and "Pellovane couldn't read this clip's size.".
    static VideoComposition composition(const MediaAsset &asset, const WatermarkSpec &spec);

    /// Writes the watermarked movie to `outputPath` (an old file there is removed first). Throws what
    /// `composition` throws, ToolError "Couldn't set up the watermark export." and "Couldn't finish the
    /// watermarked video." (FFmpeg's text as detail), "Pellovane couldn't read this video." (the media
    /// layer's error as its cause), Cancelled.
    void watermark(const QString &sourcePath, const QString &outputPath, const WatermarkSpec &spec,
                   const ProgressCallback &progress, const CancelToken &cancel) const;
};
