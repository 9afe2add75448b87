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
/// `frameDuration` from 0 until `duration`, each drawn from the pictures the video tracks show at that time
/// (a track in a gap shows nothing) by `CompositionRenderer`, or composed directly in an encoder's format
/// (see `setPixelFormat`). The output keeps the video composition's frame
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
    /// its overlays are drawn over the composition's own. Set before the first `next`; it replaces the
    /// composition's `timedOverlays`.
    using OverlayProvider = std::function<QList<VideoOverlay>(const MediaTime &outputTime)>;
    void setOverlayProvider(OverlayProvider provider);

    /// The pixel format of the frames `next` gives: rgba (the default) at renderSize, or an encoder's 4:2:0
    /// format (yuv420p, yuv420p10) at renderSize made even, encoded with the composition's matrix and range
    /// (BT.709 limited when it names none). In 4:2:0, a frame whose layers are only moved, scaled and cut
    /// (no turn, mirror or shear) at full opacity, with no overlays from the provider, is composed directly
    /// in that format with the still overlays blended in; any other frame is painted and converted. Set
    /// before the first `next`; throws std::invalid_argument for any other format.
    void setPixelFormat(PixelFormat format);

    /// The next output frame (renderSize large in the pixel format set, its time on the output timeline in
    /// ticks of the frame duration), or nothing after the end.
    std::optional<VideoFrame> next();

    /// How many of the frames given so far had to be painted (all of them in rgba).
    std::int64_t paintedFrameCount() const;

    /// How many frames `next` gives in all.
    std::int64_t frameCount() const;
    Rational frameDuration() const;
    QSize renderSize() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
