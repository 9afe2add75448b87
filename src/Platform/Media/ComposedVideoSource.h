#pragma once

#include "Platform/Media/Composition.h"
#include "Platform/Media/CompositionRenderer.h"
#include "Platform/Media/MediaSample.h"
#include "Platform/Media/MediaTime.h"

#include <functional>
#include <memory>
#include <optional>

class CancelToken;

/// The picture of a composition rendered through its `VideoComposition`, frame by frame: one frame every
/// `frameDuration` from 0 until `duration`, each drawn by `CompositionRenderer` from the pictures the video
/// tracks show at that time (a track in a gap shows nothing). The output keeps the video composition's frame
/// rate whatever the sources' rates or speeds: a source picture is held until the next one is due. HLG and PQ
/// sources are tone-mapped to SDR Rec. 709 unless the composition's own tags are HDR.
///
/// One thread at a time (a worker); each video track gets its own reader, opened when first needed. Reads
/// throw MediaError and Cancelled (when `cancel`, which must outlive the source, fires).
class ComposedVideoSource {
public:
    ComposedVideoSource(const Composition &composition, VideoComposition videoComposition, MediaTime duration,
                        const CancelToken &cancel);
    ~ComposedVideoSource();
    ComposedVideoSource(const ComposedVideoSource &) = delete;
    ComposedVideoSource &operator=(const ComposedVideoSource &) = delete;

    /// Overlays that change from frame to frame (captions fading in and out): called for each output time,
    /// its overlays are drawn over the composition's own. Set before the first `next`.
    using OverlayProvider = std::function<QList<VideoOverlay>(const MediaTime &outputTime)>;
    void setOverlayProvider(OverlayProvider provider);

    /// The next output frame (RGBA, renderSize large, its time on the output timeline in ticks of the frame
    /// duration), or nothing after the end.
    std::optional<VideoFrame> next();

    /// How many frames `next` gives in all.
    std::int64_t frameCount() const;
    Rational frameDuration() const;
    QSize renderSize() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
