/*
 * Mixes the audio tracks of a composition into consecutive blocks of planar float samples. The
 * renderer holds one stream per non-empty track; each call to `next` has all of them add the same
 * number of samples to a silent block, scaled by volume or ramp, and then limits the sum. A stream
 * opens its segments one after another, fills gaps with silence, changes speed where needed and
 * queues the result until it is asked for. Positions are counted in samples at the output rate,
 * and both renderer and streams only move forward. The cancel token is held by reference and must
 * outlive the renderer.
 */
#include "Platform/Media/AudioMixRenderer.h"

#include "Platform/Core/CancelToken.h"
#include "Platform/Media/AudioTimeScaler.h"
#include "Platform/Media/MediaReader.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

double audioMixGainAt(const AudioMixInputParameters &parameters, double seconds)
{
    for (const VolumeRamp &ramp : parameters.ramps) {
        const double start = ramp.timeRange.start.seconds();
        const double length = ramp.timeRange.duration.seconds();
        if (seconds < start || seconds >= start + length || length <= 0)
            continue;
        const double fraction = (seconds - start) / length;
        return ramp.startVolume + (ramp.endVolume - ramp.startVolume) * fraction;
    }
    return parameters.volume;
}

namespace {

/// Gives the samples of one audio track in output order, one block at a time.
class TrackStream {
public:
    TrackStream(const CompositionTrack &track, const AudioMixRenderer::Settings &settings, const CancelToken &cancel)
        : m_segments(track.segments()), m_settings(settings), m_cancel(cancel),
          m_queue(size_t(settings.channels))
    {
    }

    /// Adds the next `count` samples of every channel, times `gain(position)`, into `mix`.
    template <typename Gain>
    void mixInto(std::vector<std::vector<float>> &mix, int count, std::int64_t position, const Gain &gain)
    {
        // `fill` returning true means "ask again", not that samples arrived: it may just have
        // opened or closed a segment.
        while (std::int64_t(m_queue.front().size()) < count && fill()) {
        }
        // Less than `count` when the track has ended; the rest of the block then gets nothing from
        // this track.
        const int available = int(std::min<std::int64_t>(count, std::int64_t(m_queue.front().size())));
        for (int i = 0; i < available; ++i) {
            const float level = float(gain(position + i));
            for (size_t c = 0; c < m_queue.size(); ++c)
                mix[c][size_t(i)] += m_queue[c][size_t(i)] * level;
        }
        for (auto &channel : m_queue)
            channel.erase(channel.begin(), channel.begin() + available);
        // Grows by what the queues just lost, so `queuedEnd` stays the same.
        m_taken += available;
    }

private:
    std::int64_t sampleAt(const MediaTime &time) const
    {
        // Counts in units of one sample: 1.5 s at 48000 Hz is 72000.
        return time.rescaled(Rational{1, m_settings.sampleRate}).value;
    }

    /// The end of what has been queued, in output samples.
    std::int64_t queuedEnd() const { return m_taken + std::int64_t(m_queue.front().size()); }

    // A negative count adds nothing.
    void pushSilence(std::int64_t frames)
    {
        for (auto &channel : m_queue)
            channel.insert(channel.end(), size_t(std::max<std::int64_t>(0, frames)), 0.0f);
    }

    /// Appends a block, cut so that nothing goes past `end` (output samples).
    void pushBlock(const AudioBuffer &buffer, std::int64_t end)
    {
        // With the segment's end at 1000 and the queue at 900, a block of 256 frames gives its
        // first 100.
        const std::int64_t room = end - queuedEnd();
        const int frames = int(std::clamp<std::int64_t>(buffer.frameCount(), 0, std::max<std::int64_t>(0, room)));
        for (size_t c = 0; c < m_queue.size(); ++c) {
            // A buffer with fewer planes than the output has channels repeats its last plane, so
            // mono reaches each channel.
            const int plane = std::min(int(c), buffer.planeCount() - 1);
            const auto *samples = reinterpret_cast<const float *>(buffer.plane(plane));
            m_queue[c].insert(m_queue[c].end(), samples, samples + frames);
        }
    }

    /// Queues more samples; false once the track has nothing more to give.
    bool fill()
    {
        // Each call does one step: opens a segment, queues one block or closes the segment.
        m_cancel.throwIfCancelled();
        if (!m_reader) {
            if (m_next >= m_segments.size())
                return false;
            openSegment(m_next++);
            return true;
        }
        const CompositionSegment &segment = m_segments.at(m_current);
        const std::int64_t end = sampleAt(segment.outputEnd());
        std::optional<AudioBuffer> block;
        if (m_scaler) {
            // The scaler may need several input blocks before it gives one, and may still hold
            // samples when the source ends. `finish` is therefore called once, and pulling goes on
            // until nothing comes.
            block = m_scaler->pull();
            while (!block && !m_scalerDone) {
                std::optional<AudioBuffer> input = m_reader->nextAudioBuffer();
                if (input) {
                    m_scaler->push(*input);
                } else {
                    m_scaler->finish();
                    m_scalerDone = true;
                }
                block = m_scaler->pull();
            }
        } else {
            block = m_reader->nextAudioBuffer();
        }
        // Closes the segment when its source is used up or its span is full; a block past the end
        // is dropped. If the queue stands at 40000 and the segment ends at 48000, 8000 zeros
        // follow. Resetting the reader makes the next call open the next segment.
        if (!block || queuedEnd() >= end) {
            pushSilence(end - queuedEnd()); // a source shorter than its segment leaves silence
            m_reader.reset();
            m_scaler.reset();
            return true;
        }
        pushBlock(*block, end);
        return true;
    }

    // Relies on segments being in output order without overlap, because samples are only ever
    // appended. If the queue ends at 48000 and the segment starts at 72000, 24000 zeros come
    // first.
    void openSegment(qsizetype index)
    {
        m_current = index;
        const CompositionSegment &segment = m_segments.at(index);
        const std::int64_t start = sampleAt(segment.outputStart);
        pushSilence(start - queuedEnd()); // the gap before the segment
        // The reader is asked for the mix's own format, rate and channel count, so blocks can be
        // added sample by sample.
        MediaReader::AudioSettings settings;
        settings.sampleFormat = SampleFormat::fltp;
        settings.sampleRate = m_settings.sampleRate;
        settings.channels = m_settings.channels;
        m_reader.emplace(MediaReader::audio(segment.sourcePath, segment.sourceTrackIndex, settings, m_cancel));
        m_reader->setTimeRange(segment.sourceRange.start, segment.sourceRange.end());
        m_scaler.reset();
        m_scalerDone = false;
        const double scale = segment.scale();
        // A scale within a millionth of 1 bypasses the scaler, and the test for a positive scale
        // guards the division. A scale of 2 hands the scaler 0.5.
        if (std::abs(scale - 1.0) > 1e-6 && scale > 0) {
            m_scaler.emplace(1.0 / scale, m_settings.pitchAlgorithm, m_settings.sampleRate, m_settings.channels,
                             segment.sourcePath);
        }
    }

    QList<CompositionSegment> m_segments;
    AudioMixRenderer::Settings m_settings;
    const CancelToken &m_cancel;
    // One queue per channel, all of equal length, so the first one speaks for the rest; this needs
    // at least one channel.
    std::vector<std::deque<float>> m_queue;
    std::int64_t m_taken = 0;
    qsizetype m_next = 0;
    // The segment being read; meaningful while `m_reader` is set.
    qsizetype m_current = 0;
    std::optional<MediaReader> m_reader;
    std::optional<AudioTimeScaler> m_scaler;
    bool m_scalerDone = false;
};

} // namespace

struct AudioMixRenderer::Private {
    Settings settings;
    const CancelToken &cancel;
    struct Input {
        std::unique_ptr<TrackStream> stream;
        AudioMixInputParameters parameters;
    };
    std::vector<Input> inputs;
    // Length and progress of the whole mix, in output samples.
    std::int64_t total = 0;
    std::int64_t position = 0;
};

AudioMixRenderer::AudioMixRenderer(const Composition &composition, std::optional<AudioMix> mix, MediaTime duration,
                                   Settings settings, const CancelToken &cancel)
    : d(std::make_unique<Private>(Private{settings, cancel, {}, 0, 0}))
{
    // Raised to at least 1 before the streams copy them, since the rate is a divisor and the
    // queues need a channel.
    d->settings.sampleRate = std::max(1, d->settings.sampleRate);
    d->settings.channels = std::max(1, d->settings.channels);
    d->settings.blockFrames = std::max(1, d->settings.blockFrames);
    d->total = std::max<std::int64_t>(0, duration.rescaled(Rational{1, d->settings.sampleRate}).value);
    for (const CompositionTrack *track : composition.tracks(TrackKind::audio)) {
        if (track->segments().isEmpty())
            continue;
        // A track without an entry in the mix keeps the default parameters; of several entries for
        // one track, the last wins.
        AudioMixInputParameters parameters;
        parameters.trackID = track->trackID();
        if (mix) {
            for (const AudioMixInputParameters &given : mix->inputParameters) {
                if (given.trackID == track->trackID())
                    parameters = given;
            }
        }
        d->inputs.push_back(Private::Input{std::make_unique<TrackStream>(*track, d->settings, cancel), parameters});
    }
}

AudioMixRenderer::~AudioMixRenderer() = default;

std::int64_t AudioMixRenderer::totalFrames() const
{
    return d->total;
}

std::optional<AudioBuffer> AudioMixRenderer::next()
{
    if (d->position >= d->total)
        return std::nullopt;
    d->cancel.throwIfCancelled();
    const int rate = d->settings.sampleRate;
    // A total of 2500 with blocks of 1024 gives 1024, 1024 and 452 frames.
    const int count = int(std::min<std::int64_t>(d->settings.blockFrames, d->total - d->position));
    std::vector<std::vector<float>> mix(size_t(d->settings.channels), std::vector<float>(size_t(count), 0.0f));
    for (Private::Input &input : d->inputs) {
        const AudioMixInputParameters &parameters = input.parameters;
        const bool flat = parameters.ramps.isEmpty();
        // All streams advance by the same `count`, even a silent one, or the tracks would drift
        // apart.
        input.stream->mixInto(mix, count, d->position, [&](std::int64_t sample) {
            return flat ? parameters.volume : audioMixGainAt(parameters, double(sample) / rate);
        });
    }
    AudioBuffer block = AudioBuffer::allocate(SampleFormat::fltp, rate, d->settings.channels, count,
                                              MediaTime{d->position, Rational{1, rate}});
    for (int c = 0; c < d->settings.channels; ++c) {
        auto *out = reinterpret_cast<float *>(block.mutablePlane(c));
        // Limited after all tracks are added: 0.8 + 0.7 - 0.6 stays 0.9, though the partial sum
        // passed 1, while 0.8 + 0.5 is cut to 1.0.
        for (int i = 0; i < count; ++i)
            out[i] = std::clamp(mix[size_t(c)][size_t(i)], -1.0f, 1.0f);
    }
    d->position += count;
    return block;
}
