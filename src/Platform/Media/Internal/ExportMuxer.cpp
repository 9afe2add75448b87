/*
 * Writes one container file through FFmpeg and turns its error codes into MediaError. Streams are
 * added first, then start creates the file and writes the header, write rescales and interleaves
 * packets, and finish adds the trailer and closes. Flags guard that order, and the destructor
 * discards whatever finish did not complete. The function at the end uses the same muxer names to
 * tell whether a track's codec can be stored without re-encoding.
 */
#include "Platform/Media/Internal/ExportMuxer.h"

#include "Platform/Core/CancelToken.h"
#include "Platform/Media/MediaError.h"

extern "C" {
#include <libavutil/display.h>
}

#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace MediaExport {

const char *muxerName(MediaFileType type)
{
    switch (type) {
    case MediaFileType::mp4:
        return "mp4";
    case MediaFileType::mov:
        return "mov";
    case MediaFileType::m4a:
        return "ipod"; // FFmpeg's name for the .m4a flavour of MPEG-4
    }
    return "mp4";
}

namespace {

// FFmpeg polls this during blocking I/O, and a nonzero answer aborts the operation. A null token
// never interrupts.
int interruptRequested(void *opaque)
{
    const auto *token = static_cast<const CancelToken *>(opaque);
    return token && token->isCancelled() ? 1 : 0;
}

[[noreturn]] void failWrite(const QString &path, const QString &operation, int code)
{
    throw MediaError(MediaError::Stage::write, path, operation, Ffmpeg::errorText(code), Ffmpeg::errorNumber(code));
}

} // namespace

Muxer::Muxer(QString path, MediaFileType type, const CancelToken *cancel) : m_path(std::move(path))
{
    AVFormatContext *context = nullptr;
    const int result = avformat_alloc_output_context2(&context, nullptr, muxerName(type), nullptr);
    if (result < 0 || !context)
        failWrite(m_path, QStringLiteral("create output"), result < 0 ? result : AVERROR(ENOMEM));
    m_context.reset(context);
    // The context frees this string with FFmpeg's allocator, so it must come from av_strdup.
    m_context->url = av_strdup(m_path.toUtf8().constData()); // some muxers check the name's extension
    m_context->interrupt_callback.callback = interruptRequested;
    // The cast only fits the void pointer; interruptRequested reads the token as const again.
    m_context->interrupt_callback.opaque = const_cast<CancelToken *>(cancel);
}

Muxer::~Muxer()
{
    if (!m_finished)
        discard();
}

AVStream *Muxer::addStream()
{
    AVStream *stream = avformat_new_stream(m_context.get(), nullptr);
    if (!stream)
        failWrite(m_path, QStringLiteral("add stream"), AVERROR(ENOMEM));
    return stream;
}

void Muxer::setTransform(AVStream *stream, const QTransform &transform)
{
    // Leaving the data out loses nothing, as transformOf reads a missing matrix as identity.
    if (transform.isIdentity())
        return;
    auto *matrix = reinterpret_cast<int32_t *>(
        av_stream_new_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, sizeof(int32_t) * 9));
    if (!matrix)
        return;
    // The display matrix keeps a, b, c, d and the translation in 16.16 and the last column in 2.30.
    const auto fixed16 = [](double value) { return int32_t(std::lround(value * 65536.0)); };
    // A quarter turn (m11 0, m12 1, m21 -1, m22 0) with dx 1080 stores 0, 65536, -65536, 0 and
    // 70778880 in slots 0, 1, 3, 4 and 6.
    matrix[0] = fixed16(transform.m11());
    matrix[1] = fixed16(transform.m12());
    matrix[2] = 0;
    matrix[3] = fixed16(transform.m21());
    matrix[4] = fixed16(transform.m22());
    matrix[5] = 0;
    matrix[6] = fixed16(transform.dx());
    matrix[7] = fixed16(transform.dy());
    // This is 1.0 in 2.30 fixed point.
    matrix[8] = 1 << 30;
}

QTransform Muxer::transformOf(const AVStream *stream)
{
    const auto *matrix = reinterpret_cast<const int32_t *>(
        av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr));
    if (!matrix)
        return {};
    const auto real = [](int32_t value) { return double(value) / 65536.0; };
    // The last column is not read, so the result is always affine; a stored 65536 comes back as
    // 1.0.
    return QTransform(real(matrix[0]), real(matrix[1]), real(matrix[3]), real(matrix[4]), real(matrix[6]),
                      real(matrix[7]));
}

void Muxer::start()
{
    // An export never replaces a file: the caller removes an old output first when it means to.
    if (QFileInfo::exists(m_path))
        throw MediaError(MediaError::Stage::write, m_path, QStringLiteral("create output"),
                         QStringLiteral("A file already exists at the output path."));
    // Muxers with this flag do their own I/O and must not be given a pb.
    if (!(m_context->oformat->flags & AVFMT_NOFILE)) {
        const int opened = avio_open2(&m_context->pb, m_path.toUtf8().constData(), AVIO_FLAG_WRITE,
                                      &m_context->interrupt_callback, nullptr);
        if (opened < 0)
            failWrite(m_path, QStringLiteral("create output"), opened);
    }
    // Set after the open and before the header: a refused path is never deleted by discard, while
    // a file whose header failed is.
    m_started = true;
    const int written = avformat_write_header(m_context.get(), nullptr);
    if (written < 0)
        failWrite(m_path, QStringLiteral("write header"), written);
    m_headerWritten = true;
}

void Muxer::write(AVPacket *packet, AVRational from)
{
    // FFmpeg's muxers dereference state that only the header sets up: a packet before it would crash.
    if (!m_headerWritten || m_finished)
        throw MediaError(MediaError::Stage::write, m_path, QStringLiteral("write packet"),
                         m_finished ? QStringLiteral("A packet came after the file was finished.")
                                    : QStringLiteral("A packet came before the file's header was written."));
    AVStream *stream = m_context->streams[packet->stream_index];
    // The stream's time base is read here, after the header, because the muxer may have changed
    // it. Tick 3 of 1/30 becomes 1536 at 1/15360.
    av_packet_rescale_ts(packet, from, stream->time_base);
    // The packet may be held back until the other streams catch up, so an error here can concern
    // an earlier packet.
    const int result = av_interleaved_write_frame(m_context.get(), packet);
    if (result < 0)
        failWrite(m_path, QStringLiteral("write packet"), result);
}

void Muxer::finish()
{
    if (!m_headerWritten)
        throw MediaError(MediaError::Stage::write, m_path, QStringLiteral("write trailer"),
                         QStringLiteral("The file's header was never written."));
    // This also flushes the packets still held for interleaving.
    const int result = av_write_trailer(m_context.get());
    if (result < 0)
        failWrite(m_path, QStringLiteral("write trailer"), result);
    if (m_context->pb && !(m_context->oformat->flags & AVFMT_NOFILE)) {
        // The context's deleter would close the file too, but would drop the error. avio_closep
        // nulls pb, so the deleter's second close does nothing.
        const int closed = avio_closep(&m_context->pb);
        if (closed < 0)
            failWrite(m_path, QStringLiteral("close output"), closed);
    }
    m_finished = true;
}

void Muxer::discard()
{
    const bool created = m_started;
    // The file is closed before it is removed, since some platforms refuse to delete an open file.
    m_context.reset();
    if (created)
        QFile::remove(m_path);
}

} // namespace MediaExport

bool MediaFileTypes::holdsAsStored(MediaFileType type, const MediaTrack &track)
{
    const AVOutputFormat *format = av_guess_format(MediaExport::muxerName(type), nullptr, nullptr);
    const AVCodecDescriptor *codec = avcodec_descriptor_get_by_name(track.codecName.toUtf8().constData());
    // Without the muxer nothing can be ruled out here; constructing a Muxer for this type then
    // reports the failure.
    if (!format)
        return true;
    if (!codec)
        return false; // nothing a muxer could describe
    // A negative answer means FFmpeg does not know, and it counts as yes; only a definite 0
    // refuses the track.
    return avformat_query_codec(format, codec->id, FF_COMPLIANCE_NORMAL) != 0;
}
