#pragma once

// Private to Platform/Media: include only from this layer's .cpp files (pulls in FFmpeg).

#include "Platform/Media/Internal/FfmpegHandles.h"
#include "Platform/Media/MediaWriterSettings.h"

#include <QString>
#include <QTransform>

#include <memory>

class CancelToken;

namespace MediaExport {

/// FFmpeg's name of the muxer that writes `type`.
const char *muxerName(MediaFileType type);

/// One output file being written: the container, its streams and the interleaved packet writes. The file is
/// created by `start` and is refused when something already exists at the path (outputs never overwrite).
/// Until `finish` succeeds the file counts as partial: destroying an unfinished muxer closes and removes it.
/// One thread at a time. Failures throw MediaError (stage write) with FFmpeg's text.
class Muxer {
public:
    /// `cancel` (may be null; must outlive the muxer) stops FFmpeg while it blocks on the file.
    Muxer(QString path, MediaFileType type, const CancelToken *cancel = nullptr);
    ~Muxer();
    Muxer(const Muxer &) = delete;
    Muxer &operator=(const Muxer &) = delete;

    /// A new stream; the caller fills its codec parameters and time base before `start`.
    AVStream *addStream();
    /// A new stream fed by an `Encoder` (VideoEncoder or AudioEncoder) made here from `encoding`: the encoder
    /// describes the stream, and every packet it puts out is written into it. `stream` receives the stream.
    template <typename Encoder, typename Encoding>
    std::unique_ptr<Encoder> addEncodedStream(const Encoding &encoding, AVStream *&stream);
    /// Records `transform` as the stream's display matrix (identity records nothing).
    static void setTransform(AVStream *stream, const QTransform &transform);
    /// The transform a stream's display matrix describes (identity when it has none).
    static QTransform transformOf(const AVStream *stream);

    /// Creates the file and writes the header. Stream time bases may change here (the muxer picks them).
    void start();
    /// Writes `packet` (timestamps in `from` ticks, stream index set), taking its data. Interleaves. Only
    /// between `start` and `finish`: a packet before the header or after the trailer throws MediaError.
    void write(AVPacket *packet, AVRational from);
    /// Writes the trailer and closes the file; the file is then complete and stays. Only after `start`.
    void finish();

    const QString &path() const { return m_path; }
    AVFormatContext *context() const { return m_context.get(); }

private:
    void discard();

    QString m_path;
    Ffmpeg::OutputPtr m_context;
    bool m_started = false;       // the file was created (a failed muxer removes it)
    bool m_headerWritten = false; // packets may be written
    bool m_finished = false;
};

template <typename Encoder, typename Encoding>
std::unique_ptr<Encoder> Muxer::addEncodedStream(const Encoding &encoding, AVStream *&stream)
{
    AVStream *target = addStream();
    stream = target;
    // The sink runs only once the encoder exists; the cell lets it reach the encoder's time base.
    auto encoderCell = std::make_shared<const Encoder *>(nullptr);
    const bool globalHeader = m_context->oformat->flags & AVFMT_GLOBALHEADER;
    auto encoder = std::make_unique<Encoder>(encoding, globalHeader, m_path, [this, target, encoderCell](AVPacket *packet) {
        packet->stream_index = target->index;
        write(packet, (*encoderCell)->timeBase());
    });
    *encoderCell = encoder.get();
    encoder->describe(target);
    return encoder;
}

} // namespace MediaExport
