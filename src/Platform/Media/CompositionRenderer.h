#pragma once

#include "Platform/Media/Composition.h"
#include "Platform/Media/MediaTime.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QTransform>

class QPainter;

/// Draws one output frame of a `VideoComposition`: the background of the instruction active at the frame's
/// time, each of its layers (a track's stored picture through the layer's transform at that time, cut to the
/// layer's crop, with its opacity), then the still overlays. Pure drawing: the caller hands in the pictures
/// (see `ComposedVideoSource` for the reading side). A plain value; `render` is const and may run on several
/// threads at once.
class CompositionRenderer {
public:
    explicit CompositionRenderer(VideoComposition composition);

    const VideoComposition &composition() const { return m_composition; }

    /// The first instruction whose range holds `time`, or null when none does.
    const VideoInstruction *instructionAt(const MediaTime &time) const;

    /// The frame at output `time`, renderSize large, opaque. `pictures` maps a composition track id to the
    /// picture that track shows at `time` (stored orientation); a layer whose track has no picture there is
    /// left out. Outside every instruction the frame is black with the overlays on it. `extraOverlays` are
    /// drawn after the composition's own (a caller's overlays that change from frame to frame).
    QImage render(const MediaTime &time, const QHash<int, QImage> &pictures,
                  const QList<VideoOverlay> &extraOverlays = {}) const;

    /// The transform of `layer` at `time`: the last timed transform at or before it (the first one before
    /// them all; identity when there is none).
    static QTransform transformAt(const VideoLayerInstruction &layer, const MediaTime &time);

    /// Draws `overlays` in order, each scaled into its frame with its opacity (limited to 0…1).
    static void drawOverlays(QPainter &painter, const QList<VideoOverlay> &overlays);

private:
    VideoComposition m_composition;
};
