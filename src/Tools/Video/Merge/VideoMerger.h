#pragma once

#include "Engine/Job.h"
#include "Platform/Media/Composition.h"

#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTransform>

#include <utility>

class CancelToken;

/// Joins videos one after another into one MPEG-4 file: each clip is scaled to fit the canvas, centred on
/// black, and its sound follows its picture (a clip without sound leaves silence). Stateless; any worker
/// thread.
class VideoMerger {
public:
    /// The size a clip is seen at: the rectangle of `natural` size through `transform`, as absolute sides.
    static QSizeF displaySize(const QSizeF &natural, const QTransform &transform);

    /// What `merge` exports: the composition of the clips in order and the video composition that fits
    /// each into `canvas` at `frameRate` (limited to 24…60). Throws ToolError "Add at least two videos to
    /// merge.", "One of the files has no video to merge." (also for a photo), "Pellovane couldn't read this
    /// video." (a clip that cannot be opened, states no length or holds no frame; the media layer's error as
    /// its cause), "Nothing to merge." and "Couldn't set up the merge.".
    static std::pair<Composition, VideoComposition> build(const QStringList &sources, QSize canvas, int frameRate,
                                                          const CancelToken &cancel);

    /// Writes the merged movie to `outputPath` (an old file there is removed first). Throws what `build`
    /// throws, ToolError "Couldn't finish the merged video." (FFmpeg's text as detail), Cancelled.
    void merge(const QStringList &sources, QSize canvas, int frameRate, const QString &outputPath,
               const ProgressCallback &progress, const CancelToken &cancel) const;
};
