#pragma once

// Private to Platform/Media: include only from this layer's .cpp files (pulls in FFmpeg).

#include "Platform/Media/Internal/FfmpegHandles.h"
#include "Platform/Media/Internal/PlannedTrack.h"
#include "Platform/Media/Internal/TrackWriter.h"
#include "Platform/Media/MediaReader.h"
#include "Platform/Media/MediaSample.h"

#include <cstdint>
#include <optional>
#include <vector>

class CancelToken;

namespace MediaExport {

class Muxer;

/// Copies the packets of a track's segments as stored, rebasing their times onto the output timeline.
///
/// The cut at a segment's end: packets showing from the end on are left out, except video packets that a
/// picture before the end needs as a reference (with B-frames, a later picture is stored before the ones it
/// helps to decode). Those are kept but retimed to the last ticks before the end, one tick each, so that the
/// copy still decodes and still ends where the range ends.
///
/// Opens the first segment's source and adds its stream to `muxer` when made; `muxer` and `cancel` must
/// outlive it. Throws MediaError and Cancelled.
class CopyWriter final : public TrackWriter {
public:
    CopyWriter(const PlannedTrack &track, Muxer &muxer, const CancelToken &cancel);

    bool step() override;
    void finish() override {}

private:
    /// A packet with its times already on the output timeline (ticks of m_timeBase).
    struct Rebased {
        MediaPacket packet;
        int64_t pts = 0;
        int64_t dts = 0;
        bool hasDts = false;
    };

    void openSegment(qsizetype index);
    /// The current segment's shift onto the output timeline and its end, in output ticks.
    void updateBounds();
    Rebased rebase(const MediaPacket &packet) const;
    /// Handles one source packet; true when something was written.
    bool take(const MediaPacket &packet);
    /// Writes what the cut keeps of the held tail and moves on to the next segment.
    void endSegment();
    void write(const Rebased &rebased, int64_t pts, std::optional<int64_t> duration);

    PlannedTrack m_track;
    Muxer &m_muxer;
    const CancelToken &m_cancel;
    AVStream *m_stream = nullptr;
    AVRational m_timeBase{1, 90000};
    std::optional<MediaReader> m_reader;
    qsizetype m_segmentIndex = 0;
    int64_t m_offset = 0;
    int64_t m_end = 0;
    /// One picture at the track's average rate (video with a known rate), else 0.
    int64_t m_frameTicks = 0;
    int64_t m_lastPts = INT64_MIN;
    std::vector<Rebased> m_tail;
    size_t m_tailPastEnd = 0;
    std::optional<MediaPacket> m_preroll;
};

} // namespace MediaExport
