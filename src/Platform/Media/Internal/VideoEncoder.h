#pragma once

// Private to Platform/Media: include only from this layer's .cpp files (pulls in FFmpeg).

#include "Platform/Media/Internal/FfmpegHandles.h"
#include "Platform/Media/MediaWriterSettings.h"

#include <QString>

#include <functional>
#include <map>

namespace MediaExport {

/// Encodes pictures of any size and pixel format with libx264, libx265 or prores_ks (converted to the
/// encoder's format and size first). Packets come out through `sink` with timestamps in `timeBase()` ticks and with
/// their display duration set. One thread at a time. Failures throw MediaError (stage write).
class VideoEncoder {
public:
    using PacketSink = std::function<void(AVPacket *)>;

    /// `globalHeader`: the container wants the parameter sets out of band (MP4, MOV).
    VideoEncoder(const VideoEncoding &encoding, bool globalHeader, QString path, PacketSink sink);
    ~VideoEncoder();

    /// Fills the stream's codec parameters, time base and colour description from the open encoder.
    void describe(AVStream *stream) const;
    AVRational timeBase() const;

    /// Queues `frame` (pts in `from` ticks) to show for `duration` ticks of `from`. Times must rise.
    void encode(const AVFrame *frame, AVRational from, int64_t duration);
    /// Drains the encoder; call once at the end.
    void flush();

private:
    struct ScalerInput {
        int width = 0;
        int height = 0;
        int format = -1;
        bool operator==(const ScalerInput &) const = default;
    };

    void drain();
    /// Sets the scaler up for pictures like `frame`, keeping the one in place while they stay alike.
    void prepareScaler(const AVFrame *frame);
    /// `frame` in the encoder's format and size, in a buffer owned by this encoder (valid until the next call).
    const AVFrame *converted(const AVFrame *frame);

    VideoEncoding m_encoding;
    QString m_path;
    PacketSink m_sink;
    Ffmpeg::CodecContextPtr m_codec;
    Ffmpeg::SwsPtr m_scaler;
    ScalerInput m_scalerInput;
    Ffmpeg::FramePtr m_converted;
    std::map<int64_t, int64_t> m_durations; // pts → display duration, both in encoder ticks
    int64_t m_lastPts = INT64_MIN;
};

} // namespace MediaExport
