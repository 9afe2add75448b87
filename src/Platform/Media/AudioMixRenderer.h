#pragma once

#include "Platform/Media/Composition.h"
#include "Platform/Media/ExportSession.h"
#include "Platform/Media/MediaSample.h"
#include "Platform/Media/MediaTime.h"

#include <memory>
#include <optional>

class CancelToken;

/// The level of one audio track at output time `seconds`: inside a ramp, the straight line from its start
/// volume to its end volume; outside every ramp, the track's `volume`. Pure.
double audioMixGainAt(const AudioMixInputParameters &parameters, double seconds);

/// The sound of a composition mixed into one stream, block by block on the output timeline from 0 until
/// `duration`: every audio track with segments is read in output order, silent in its gaps and after its
/// end (a source shorter than its segment is padded with silence), its scaled segments sped up or slowed
/// down by `AudioTimeScaler` with the pitch algorithm given, its level taken from the audio mix (1 without
/// parameters for it), and the tracks summed and limited to −1…1.
///
/// One thread at a time (a worker); each track gets its own reader. Reads throw MediaError and Cancelled
/// (when `cancel`, which must outlive the renderer, fires).
class AudioMixRenderer {
public:
    struct Settings {
        int sampleRate = 48000;
        int channels = 2;
        AudioTimePitchAlgorithm pitchAlgorithm = AudioTimePitchAlgorithm::spectral;
        /// Sample frames per block that `next` gives.
        int blockFrames = 1024;
    };

    AudioMixRenderer(const Composition &composition, std::optional<AudioMix> mix, MediaTime duration,
                     Settings settings, const CancelToken &cancel);
    ~AudioMixRenderer();
    AudioMixRenderer(const AudioMixRenderer &) = delete;
    AudioMixRenderer &operator=(const AudioMixRenderer &) = delete;

    /// The next block (fltp, the settings' rate and channels, timed in 1/rate ticks from 0), or nothing after
    /// the end.
    std::optional<AudioBuffer> next();
    /// Sample frames `next` gives in all.
    std::int64_t totalFrames() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
