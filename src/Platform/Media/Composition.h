#pragma once

#include "Platform/Media/MediaTime.h"
#include "Platform/Media/MediaTrack.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTransform>

#include <functional>
#include <optional>

/// Times made from seconds inside compositions use this timescale (whole at 24, 25, 30, 50 and 60 fps).
inline constexpr Rational compositionTimeBase{1, 600};

/// One piece of a composition track: `sourceRange` of track `sourceTrackIndex` of the file `sourcePath`,
/// shown from `outputStart` for `outputDuration` (which differs from the source length when scaled).
struct CompositionSegment {
    QString sourcePath;
    int sourceTrackIndex = -1;
    MediaTimeRange sourceRange;
    MediaTime outputStart;
    MediaTime outputDuration;

    MediaTime outputEnd() const;
    /// Output ticks per source tick (1 unless the segment was scaled).
    double scale() const;
    bool operator==(const CompositionSegment &) const = default;
};

/// One output track of a composition: its segments in output order (gaps between them are empty: black
/// for video, silence for audio) and its preferred transform (the display matrix written to the output).
class CompositionTrack {
public:
    CompositionTrack(int trackID, TrackKind kind) : m_trackID(trackID), m_kind(kind) {}

    int trackID() const { return m_trackID; }
    TrackKind kind() const { return m_kind; }
    const QList<CompositionSegment> &segments() const { return m_segments; }

    QTransform preferredTransform() const { return m_transform; }
    void setPreferredTransform(const QTransform &transform) { m_transform = transform; }

    /// Inserts `range` of track `sourceTrack` of `sourcePath` at output time `at`; what lay at or after `at`
    /// moves later by the range's length (a segment `at` falls inside is split). An `at` past the end leaves
    /// an empty gap. Throws std::invalid_argument when the range is empty or negative or the source track's
    /// kind is not this track's.
    void insertTimeRange(const MediaTimeRange &range, const QString &sourcePath, const MediaTrack &sourceTrack,
                         const MediaTime &at);
    /// Stretches or squeezes the output span `range` to last `duration`; later segments move accordingly.
    /// An empty range, or a range that holds no segment, changes nothing.
    void scaleTimeRange(const MediaTimeRange &range, const MediaTime &duration);
    /// From output time 0 to the end of the last segment (0 when empty).
    MediaTimeRange timeRange() const;

private:
    void splitAt(const MediaTime &at);

    int m_trackID;
    TrackKind m_kind;
    QList<CompositionSegment> m_segments;
    QTransform m_transform;
};

/// A timeline built from pieces of source files, the design's mutable composition: video and audio tracks
/// whose segments an export reads in order. A plain value: build it on one thread, then copy it into an
/// `ExportSession`. Only files are referenced; nothing is opened until the export runs.
class Composition {
public:
    /// Adds an empty track of `kind` (video or audio) and returns it; null for any other kind. The pointer
    /// stays valid until the next `addTrack` or until the composition goes.
    CompositionTrack *addTrack(TrackKind kind);
    const QList<CompositionTrack> &tracks() const { return m_tracks; }
    QList<const CompositionTrack *> tracks(TrackKind kind) const;
    CompositionTrack *track(int trackID);

    /// The end of the longest track.
    MediaTime duration() const;

private:
    QList<CompositionTrack> m_tracks;
};

// --- The picture and sound instructions an export will apply on top of a composition (declared here; the
// --- export does not render them yet and refuses them, see ExportSession::setVideoComposition).

/// A transform that holds from `at` until the next one (a layer's transform timeline).
struct TimedTransform {
    MediaTime at;
    QTransform transform;
    bool operator==(const TimedTransform &) const = default;
};

/// How one video track is drawn into the output frame during an instruction.
struct VideoLayerInstruction {
    int trackID = 0;
    /// Maps the track's stored picture into the render frame (origin top-left, y down).
    QList<TimedTransform> transforms;
    /// The part of the stored picture that is drawn, in its pixels; absent draws it whole.
    std::optional<QRectF> crop;
    double opacity = 1.0;
    bool operator==(const VideoLayerInstruction &) const = default;
};

/// One span of the output and the layers drawn in it, back to front, over the background colour.
struct VideoInstruction {
    MediaTimeRange timeRange;
    QList<VideoLayerInstruction> layers;
    QColor backgroundColor = Qt::black;
    bool operator==(const VideoInstruction &) const = default;
};

/// A still picture drawn over every output frame (a watermark logo or a rendered line of text).
struct VideoOverlay {
    QImage image;
    /// Where it goes in the render frame, in pixels, origin top-left.
    QRectF frame;
    double opacity = 1.0;
};

/// How an export renders the picture: frame size and rate, instructions, overlays and output colour.
/// Without one, a re-encoding export keeps each source frame as it is (size, timing, display matrix).
struct VideoComposition {
    QSize renderSize;
    /// One over the frame rate (1/30 renders 30 frames a second).
    Rational frameDuration{1, 30};
    QList<VideoInstruction> instructions;
    QList<VideoOverlay> overlays;
    /// Overlays that change from frame to frame (captions fading in and out), drawn after `overlays`: called
    /// with each output time on the thread that renders the frames, one call at a time, so it may only read
    /// what nothing else changes meanwhile.
    std::function<QList<VideoOverlay>(const MediaTime &outputTime)> timedOverlays;
    /// The tags the output carries; HLG and PQ sources are tone-mapped when these are SDR tags.
    ColorTags color;
};

/// A volume change of one audio track: from `startVolume` to `endVolume` across `timeRange`.
struct VolumeRamp {
    MediaTimeRange timeRange;
    double startVolume = 1.0;
    double endVolume = 1.0;
    bool operator==(const VolumeRamp &) const = default;
};

/// The level of one audio track over time: `volume` outside the ramps, the ramps where they lie.
struct AudioMixInputParameters {
    int trackID = 0;
    double volume = 1.0;
    QList<VolumeRamp> ramps;
    bool operator==(const AudioMixInputParameters &) const = default;
};

/// How an export mixes the audio tracks of a composition into one.
struct AudioMix {
    QList<AudioMixInputParameters> inputParameters;
    bool operator==(const AudioMix &) const = default;
};

namespace CompositionTime {
/// `seconds` as a composition time (timescale 600).
MediaTime fromSeconds(double seconds);
/// a + b and a − b, in a's time base.
MediaTime plus(const MediaTime &a, const MediaTime &b);
MediaTime minus(const MediaTime &a, const MediaTime &b);
/// The range [start, end) of seconds in composition time.
MediaTimeRange range(double startSeconds, double endSeconds);
} // namespace CompositionTime

/// The preferred transform that a track's rotation (clockwise degrees) and mirroring describe, for a stored
/// picture of `codedSize`: it maps the stored picture upright into the display rectangle at the origin.
QTransform transformForRotation(int clockwiseDegrees, bool mirrored, QSize codedSize);
