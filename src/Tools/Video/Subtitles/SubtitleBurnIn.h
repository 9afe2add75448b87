#pragma once

#include "Engine/Job.h"
#include "Platform/Media/Composition.h"
#include "Tools/Speech/Caption.h"
#include "Tools/Video/Subtitles/CaptionFade.h"
#include "Tools/Video/Subtitles/SubtitlesOptions.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>

class CancelToken;
class MediaAsset;

/// Burns captions into a copy of a video and writes a new MPEG-4 file: each caption is rendered once at the
/// output size, then drawn into every frame it shows on with its fade, near the bottom or the top edge as the
/// style says. HLG and PQ sources are tone-mapped to SDR Rec. 709 on the way; the sound is kept. Stateless;
/// any worker thread.
class SubtitleBurnIn {
public:
    /// One rendered caption: its bitmap, where it goes in the frame (pixels, origin top-left), its fade.
    struct CaptionLayer {
        QImage image;
        QRectF frame;
        CaptionFade fade;
    };

    /// The captions' layers for a `renderSize` frame and an overlay lasting `duration` seconds, in list
    /// order: font size from the style for the frame's height, text at most 0.9 × the width, centred
    /// across, 0.06 × the height from the bottom or top edge. A caption that cannot be drawn (blank text)
    /// is left out.
    static QList<CaptionLayer> buildOverlay(QSize renderSize, const QList<Caption> &captions,
                                            const SubtitleStyle &style, double duration);

    /// The layers showing at `seconds`, each with its opacity at that time.
    static QList<VideoOverlay> overlaysAt(const QList<CaptionLayer> &layers, double seconds);

    /// The video composition of `asset` (`duration` seconds long) with the captions drawn into it:
    /// tone-mapped and tagged Rec. 709 for an HDR source, the plain picture for any other. Throws
    /// ToolError "This file has no video to add subtitles to." and "Pellovane couldn't read this clip's
    /// size.".
    static VideoComposition composition(const MediaAsset &asset, double duration, const QList<Caption> &captions,
                                        const SubtitleStyle &style);

    /// Writes the subtitled movie to `outputPath` (a file there is removed first). Throws what `composition`
    /// throws, ToolError "Pellovane couldn't read this video." (with the media layer's error),
    /// "Couldn't set up the subtitle burn-in." and "Couldn't finish the subtitled video." (with the export's
    /// error), FileSystemError when an old output cannot be removed, Cancelled.
    void burnIn(const QString &sourcePath, const QString &outputPath, const QList<Caption> &captions,
                const SubtitleStyle &style, const ProgressCallback &progress, const CancelToken &cancel) const;
};
