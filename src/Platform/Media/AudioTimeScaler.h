#pragma once

#include "Platform/Media/ExportSession.h"
#include "Platform/Media/MediaSample.h"

#include <QString>

#include <memory>
#include <optional>

/// Changes the speed of a stream of planar float audio (fltp) through libavfilter: keeping the pitch with
/// `atempo` (chained, since one atempo takes 0.5 to 2), or with the pitch following the speed (varispeed:
/// the samples are read as if recorded at rate × speed, then resampled back to the rate). The output has the
/// input's rate and channel count and lasts the input's length ÷ speed.
///
/// One thread at a time; move, don't share. Throws MediaError (stage filter) when the graph fails.
class AudioTimeScaler {
public:
    /// `speed` above 0: 2 plays twice as fast. `path` names the source in error messages.
    AudioTimeScaler(double speed, AudioTimePitchAlgorithm algorithm, int sampleRate, int channels, QString path);
    AudioTimeScaler(AudioTimeScaler &&) noexcept;
    AudioTimeScaler &operator=(AudioTimeScaler &&) noexcept;
    ~AudioTimeScaler();

    /// The libavfilter chain used, e.g. "atempo=2,atempo=1.5" or "asetrate=88200,aresample=44100". Pure.
    static QString filterChain(double speed, AudioTimePitchAlgorithm algorithm, int sampleRate);

    /// Feeds a block (fltp at the rate and channel count given at construction).
    void push(const AudioBuffer &buffer);
    /// Marks the end of the input so that what the filters hold comes out.
    void finish();
    /// The next block of output, or nothing when none is ready.
    std::optional<AudioBuffer> pull();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
