#include "Platform/Media/Internal/AudioWriter.h"

#include "Platform/Media/Internal/AudioEncoder.h"
#include "Platform/Media/Internal/ExportMuxer.h"
#include "Platform/Media/Internal/ExportSettings.h"
#include "Platform/Media/Internal/MediaInternals.h"

#include <cmath>

namespace MediaExport {

AudioWriter::AudioWriter(const PlannedTrack &track, const MediaTime &outputEnd, Muxer &muxer,
                         const CancelToken &cancel, AudioTimePitchAlgorithm pitchAlgorithm)
    : m_track(track), m_outputEnd(outputEnd), m_cancel(cancel), m_pitchAlgorithm(pitchAlgorithm)
{
    const AudioEncoding encoding = aacEncoding(firstSourceTrack(track, cancel, QStringLiteral("find audio track")));
    m_rate = encoding.sampleRate;
    m_channels = encoding.channels;
    m_encoder = muxer.addEncodedStream<AudioEncoder>(encoding, m_stream);
}

AudioWriter::~AudioWriter() = default;

bool AudioWriter::step()
{
    // The first segment opens at the first step, not when the writer is made: the silence before it is
    // encoded as it is queued, and packets may reach the muxer only once the file's header is written.
    if (!m_started) {
        m_started = true;
        openSegment(0);
    }
    while (m_reader) {
        const CompositionSegment &segment = m_track.segments.at(m_segmentIndex);
        const int64_t end = sampleAt(segment.outputEnd());
        std::optional<AudioBuffer> buffer = m_reader->nextAudioBuffer();
        if (!buffer || m_encoder->position() >= end) {
            if (m_scaler) {
                m_scaler->finish(); // what the speed change still holds
                drainScaler(end);
            }
            m_encoder->padTo(end); // a source shorter than its range leaves silence
            openSegment(m_segmentIndex + 1);
            continue;
        }
        if (m_scaler) {
            m_scaler->push(*buffer);
            drainScaler(end);
        } else {
            m_encoder->append(Ffmpeg::frameOf(*buffer), end);
        }
        m_position = double(m_encoder->position()) / m_rate;
        return true;
    }
    return false;
}

void AudioWriter::finish()
{
    m_encoder->padTo(sampleAt(m_outputEnd));
    m_encoder->flush();
}

int64_t AudioWriter::sampleAt(const MediaTime &time) const
{
    return time.rescaled(Rational{1, m_rate}).value;
}

void AudioWriter::openSegment(qsizetype index)
{
    m_segmentIndex = index;
    m_reader.reset();
    m_scaler.reset();
    if (index >= m_track.segments.size())
        return;
    const CompositionSegment &segment = m_track.segments.at(index);
    if (std::abs(segment.scale() - 1.0) > 1e-6)
        m_scaler.emplace(1.0 / segment.scale(), m_pitchAlgorithm, m_rate, m_channels, segment.sourcePath);
    MediaReader::AudioSettings settings;
    settings.sampleFormat = SampleFormat::fltp;
    settings.sampleRate = m_rate;
    settings.channels = m_channels;
    m_reader.emplace(MediaReader::audio(segment.sourcePath, segment.sourceTrackIndex, settings, m_cancel));
    m_reader->setTimeRange(segment.sourceRange.start, segment.sourceRange.end());
    m_encoder->padTo(sampleAt(segment.outputStart)); // silence in a gap before the segment
}

void AudioWriter::drainScaler(int64_t end)
{
    while (std::optional<AudioBuffer> block = m_scaler->pull())
        m_encoder->append(Ffmpeg::frameOf(*block), end);
}

} // namespace MediaExport
