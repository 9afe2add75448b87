#pragma once

// Private to Platform/Media: include only from this layer's .cpp files (pulls in FFmpeg).

#include "Platform/Media/AudioTimeScaler.h"
#include "Platform/Media/ExportSession.h"
#include "Platform/Media/Internal/PlannedTrack.h"
#include "Platform/Media/Internal/TrackWriter.h"
#include "Platform/Media/MediaReader.h"
#include "Platform/Media/MediaTime.h"

#include <cstdint>
#include <memory>
#include <optional>

class CancelToken;
struct AVStream;

namespace MediaExport {

class Muxer;
class AudioEncoder;

/// Re-encodes an audio track's segments to AAC at the first source's rate and channel count (see
/// aacEncoding), each segment at its place on the output timeline: silence fills the gaps before and
/// between segments, a segment whose source runs short, and the time from the last segment to `outputEnd`
/// (so the sound spans the whole output, as players and editors expect). A scaled segment changes speed
/// through AudioTimeScaler with `pitchAlgorithm`.
///
/// Opens the first source and adds its stream to `muxer` when made; writes nothing before the first `step`.
/// `muxer` and `cancel` must outlive it. Throws MediaError and Cancelled.
class AudioWriter final : public TrackWriter {
public:
    AudioWriter(const PlannedTrack &track, const MediaTime &outputEnd, Muxer &muxer, const CancelToken &cancel,
                AudioTimePitchAlgorithm pitchAlgorithm);
    ~AudioWriter() override;

    bool step() override;
    void finish() override;

private:
    int64_t sampleAt(const MediaTime &time) const;
    /// Opens segment `index` (none past the last) after filling the gap before it with silence.
    void openSegment(qsizetype index);
    /// Hands what the speed change has ready to the encoder, up to the output sample `end`.
    void drainScaler(int64_t end);

    PlannedTrack m_track;
    MediaTime m_outputEnd;
    const CancelToken &m_cancel;
    AVStream *m_stream = nullptr;
    std::unique_ptr<AudioEncoder> m_encoder;
    AudioTimePitchAlgorithm m_pitchAlgorithm;
    int m_rate = 48000;
    int m_channels = 2;
    bool m_started = false;
    std::optional<MediaReader> m_reader;
    std::optional<AudioTimeScaler> m_scaler;
    qsizetype m_segmentIndex = 0;
};

} // namespace MediaExport
