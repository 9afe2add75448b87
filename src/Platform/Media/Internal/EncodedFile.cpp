/*
 * Feeds frames to a caller's encoder and writes the packets into a one-stream file through an
 * FFmpeg muxer. The constructor checks the path and allocates the muxer context; after it come
 * open, then encode for each frame and once with null, then finish. m_created, m_opened and
 * m_finished record how far this got, and the destructor reads them to decide whether the file is
 * removed, emptied or kept.
 */
#include "Platform/Media/Internal/EncodedFile.h"

#include "Platform/Core/Logging.h"
#include "Platform/Media/Internal/MediaInternals.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Ffmpeg {

EncodedFile::EncodedFile(QString path, bool createNew, const char *format, QString noun)
    : m_path(std::move(path)), m_noun(std::move(noun)), m_createNew(createNew)
{
    const QFileInfo existing(m_path);
    // exists() follows links, so a dangling link counts as absent; isSymLink() catches it.
    if (createNew && (existing.exists() || existing.isSymLink()))
        fail(QStringLiteral("create %1").arg(m_noun), QStringLiteral("a file already exists there"));
    if (!createNew && (!existing.isFile() || existing.isSymLink()))
        fail(QStringLiteral("open %1").arg(m_noun), QStringLiteral("no regular file there"));

    // The explicit protocol stops FFmpeg from taking a colon in the path for a protocol prefix.
    const QByteArray url = "file:" + existing.absoluteFilePath().toUtf8();
    AVFormatContext *raw = nullptr;
    const int result = avformat_alloc_output_context2(&raw, nullptr, format, url.constData());
    if (result < 0 || !raw)
        fail(QStringLiteral("create %1").arg(m_noun), result);
    m_output.reset(raw);
    m_packet = makePacket();
    if (!m_packet)
        throw std::bad_alloc();
}

EncodedFile::~EncodedFile()
{
    if (m_finished)
        return;
    // Closing comes first, because it flushes buffered bytes that would otherwise land in the file
    // after it was emptied.
    m_output.reset();
    if (m_created) {
        if (!QFile::remove(m_path))
            qCWarning(lcMedia) << "Couldn't remove the unfinished file" << m_path;
    } else if (m_opened && ::truncate(QFile::encodeName(m_path).constData(), 0) != 0) {
        qCWarning(lcMedia) << "Couldn't empty the unfinished file" << m_path << std::strerror(errno);
    }
}

void EncodedFile::fail(const QString &operation, const QString &reason, int errorNumber) const
{
    throw MediaError(MediaError::Stage::write, m_path, operation, reason, errorNumber);
}

void EncodedFile::fail(const QString &operation, int code) const
{
    fail(operation, errorText(code), Ffmpeg::errorNumber(code));
}

void EncodedFile::createExclusively()
{
    // Checking first and creating later would let a file appear in between and be overwritten.
    const int descriptor =
        ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        // Saved at once, since the string work below may change errno.
        const int code = errno;
        fail(QStringLiteral("create %1").arg(m_noun),
             code == EEXIST ? QStringLiteral("a file already exists there") : QString::fromLocal8Bit(std::strerror(code)),
             code);
    }
    ::close(descriptor);
    // Set only after our own create succeeded, so losing the race leaves the other file untouched.
    m_created = true;
}

void EncodedFile::open(AVCodecContext *encoder, AVDictionary **options)
{
    m_encoder = encoder;
    m_stream = avformat_new_stream(m_output.get(), nullptr);
    if (!m_stream)
        throw std::bad_alloc();
    // Only a hint: writing the header may replace it, which is why encode rescales each packet.
    m_stream->time_base = encoder->time_base;
    int result = avcodec_parameters_from_context(m_stream->codecpar, encoder);
    if (result < 0)
        fail(QStringLiteral("create %1 stream").arg(m_noun), result);

    // Nothing touches the disk until the stream is described, so the failures above leave no file
    // behind.
    if (m_createNew)
        createExclusively();
    // Opening an existing file for writing truncates it and keeps its mode.
    result = avio_open(&m_output->pb, m_output->url, AVIO_FLAG_WRITE);
    if (result < 0)
        fail(QStringLiteral("open %1").arg(m_noun), result);
    // Set before the header is written, so a failed header still gets a given file emptied.
    m_opened = true;
    result = avformat_write_header(m_output.get(), options);
    if (result < 0)
        fail(QStringLiteral("write %1 header").arg(m_noun), result);
}

void EncodedFile::encode(AVFrame *frame, const QString &what)
{
    int result = avcodec_send_frame(m_encoder, frame);
    if (result < 0)
        fail(QStringLiteral("encode %1").arg(what), result);
    for (;;) {
        result = avcodec_receive_packet(m_encoder, m_packet.get());
        // EAGAIN means the encoder wants another frame; EOF means the null frame has drained it.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return;
        if (result < 0)
            fail(QStringLiteral("encode %1").arg(what), result);
        // For example, 1024 ticks of 1/48000 become 1920 ticks of 1/90000.
        av_packet_rescale_ts(m_packet.get(), m_encoder->time_base, m_stream->time_base);
        m_packet->stream_index = m_stream->index;
        // This call takes over the packet's data and leaves it blank, so the same m_packet serves
        // the next round.
        result = av_interleaved_write_frame(m_output.get(), m_packet.get());
        if (result < 0)
            fail(QStringLiteral("write %1").arg(what), result);
    }
}

void EncodedFile::finish()
{
    int result = av_write_trailer(m_output.get());
    if (result < 0)
        fail(QStringLiteral("write %1 trailer").arg(m_noun), result);
    // Closed by hand because the context's deleter ignores the result, and a full disk may show up
    // only in this last flush.
    result = avio_closep(&m_output->pb);
    if (result < 0)
        fail(QStringLiteral("close %1").arg(m_noun), result);
    m_output.reset();
    m_finished = true;
}

} // namespace Ffmpeg
