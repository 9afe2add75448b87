#pragma once

// Private to Platform/Media: include only from this layer's .cpp files (pulls in FFmpeg). The export's writers
// for what needs rendering rather than copying or plain re-encoding: a picture drawn through a video
// composition, and sound mixed from several tracks with levels.

#include "Platform/Media/AudioMixRenderer.h"
#include "Platform/Media/ComposedVideoSource.h"
#include "Platform/Media/Composition.h"
#include "Platform/Media/ExportSession.h"
#include "Platform/Media/MediaWriterSettings.h"

#include <QTransform>

#include <memory>
#include <optional>

class CancelToken;
struct AVStream;

namespace MediaExport {

class Muxer;
class VideoEncoder;
template <typename T>
class BoundedProducer;
class AudioEncoder;

/// Writes one video stream: the composition rendered through `video` frame by frame (see
/// ComposedVideoSource), encoded with `encoding`'s codec and quality at the render size (made even) and the
/// composition's frame rate. The stream is tagged with the composition's colour (Rec. 709 when it names
/// none) and carries `displayMatrix` (identity for a picture drawn upright). Adds its stream to `muxer` when
/// made; `muxer` and `cancel` must outlive it.
///
/// Frames are read and composed on a thread of its own, started by the first `step`, a few frames ahead of
/// the encoder, in the encoder's own pixel format. Its failures (and Cancelled when `cancel` fires) are
/// rethrown by `step`; destroying the writer stops and joins that thread. `step` and `finish` are for one
/// thread at a time; they throw MediaError and Cancelled.
class ComposedVideoTrackWriter {
public:
    ComposedVideoTrackWriter(const Composition &composition, const VideoComposition &video, const MediaTime &duration,
                             VideoEncoding encoding, const QTransform &displayMatrix, Muxer &muxer,
                             const CancelToken &cancel);
    ~ComposedVideoTrackWriter();

    /// Encodes the next frame; false once every frame is written.
    bool step();
    /// Drains the encoder.
    void finish();
    /// How far the output has got, in seconds.
    double position() const { return m_position; }

private:
    Rational m_frameDuration;
    AVStream *m_stream = nullptr;
    std::unique_ptr<VideoEncoder> m_encoder;
    double m_position = 0;
    std::unique_ptr<BoundedProducer<VideoFrame>> m_frames; // last: its thread stops before the rest goes
};

/// Writes one audio stream: every audio track of the composition mixed with `mix` (see AudioMixRenderer),
/// at the rate and channel count of `encoding` (the caller takes them from the first audio source), from 0 to
/// `duration` (the output's length: silence where no track sounds, so the sound spans the video). Adds its
/// stream to `muxer` when made; `muxer` and `cancel` must outlive it. One thread at a time; throws
/// MediaError and Cancelled.
class MixedAudioTrackWriter {
public:
    MixedAudioTrackWriter(const Composition &composition, const std::optional<AudioMix> &mix,
                          AudioTimePitchAlgorithm pitchAlgorithm, const MediaTime &duration, AudioEncoding encoding,
                          Muxer &muxer, const CancelToken &cancel);
    ~MixedAudioTrackWriter();

    bool step();
    void finish();
    double position() const { return m_position; }

private:
    AVStream *m_stream = nullptr;
    std::unique_ptr<AudioEncoder> m_encoder;
    std::unique_ptr<AudioMixRenderer> m_renderer;
    int m_rate = 48000;
    double m_position = 0;
};

/// Whether the composition's sound must go through the mixer: a mix is given, or more than one audio track
/// has segments (a plain re-encode writes only the first).
bool needsAudioMixer(const Composition &composition, const std::optional<AudioMix> &mix);

/// The end of the composition's longest audio track.
MediaTime audioDuration(const Composition &composition);

/// For a composition without a video composition whose first video track is sped up or slowed down: a
/// composition that redraws that track as stored, at its first source's size and frame rate, so that the
/// output keeps the source's frame rate whatever the speed (frames are held or skipped). Nothing when the
/// track is not scaled. Throws MediaError when the source cannot be opened.
std::optional<VideoComposition> frameRateKeepingComposition(const Composition &composition, const CancelToken &cancel);

} // namespace MediaExport
