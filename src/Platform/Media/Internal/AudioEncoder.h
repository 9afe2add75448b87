#pragma once

// Private to Platform/Media: include only from this layer's .cpp files (pulls in FFmpeg).

#include "Platform/Media/Internal/FfmpegHandles.h"
#include "Platform/Media/MediaWriterSettings.h"

#include <QString>

#include <functional>

struct AVAudioFifo;

namespace MediaExport {

/// Encodes audio with AAC, ALAC or PCM. Input of any sample format, rate and layout is resampled to the
/// encoder's; samples are laid end to end (the track is continuous), so the output time of each sample is
/// its position in the stream. Packets come out through `sink` in 1/sampleRate ticks. One thread at a time.
/// Failures throw MediaError (stage write).
class AudioEncoder {
public:
    using PacketSink = std::function<void(AVPacket *)>;

    AudioEncoder(const AudioEncoding &encoding, bool globalHeader, QString path, PacketSink sink);
    ~AudioEncoder();

    void describe(AVStream *stream) const;
    AVRational timeBase() const;
    int sampleRate() const;

    /// Sample frames queued so far (the output position in 1/sampleRate ticks).
    int64_t position() const { return m_queued; }

    /// Appends the samples of `frame` (any format), at most up to the output position `limit`.
    void append(const AVFrame *frame, int64_t limit = INT64_MAX);
    /// Appends silence up to the output position `target` (nothing when already there).
    void padTo(int64_t target);
    /// Drains the resampler, drops what lies past `limit`, encodes what remains and ends the stream.
    void flush();

private:
    void resampleInto(const AVFrame *frame, int64_t limit);
    void encodeFull(bool final);
    void send(AVFrame *frame);

    AudioEncoding m_encoding;
    QString m_path;
    PacketSink m_sink;
    Ffmpeg::CodecContextPtr m_codec;
    Ffmpeg::SwrPtr m_resampler;
    int m_resamplerFormat = -1;
    int m_resamplerRate = 0;
    AVChannelLayout m_resamplerLayout{};
    struct FifoFree {
        void operator()(AVAudioFifo *fifo) const;
    };
    std::unique_ptr<AVAudioFifo, FifoFree> m_fifo;
    int m_frameSize = 1024;
    int64_t m_queued = 0;
    int64_t m_encoded = 0;
};

} // namespace MediaExport
