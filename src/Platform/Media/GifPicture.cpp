/*
 * Turns one QImage into the bytes of a still GIF, and optionally into a file. The picture passes
 * through three stages: an RGBA frame in sRGB, a PAL8 frame mapped onto a palette made from it,
 * then FFmpeg's GIF encoder and muxer writing into a memory buffer. No state outlives a call, and
 * each FFmpeg object has a local owner, so a throw at any step releases what was made before it.
 * Writing to disk starts after the encoding has succeeded.
 */
#include "Platform/Media/GifPicture.h"

#include "Platform/Core/OutputFile.h"
#include "Platform/Media/Internal/FfmpegHandles.h"
#include "Platform/Media/Internal/GifPaletteFilter.h"
#include "Platform/Media/Internal/MediaInternals.h"
#include "Platform/Media/MediaError.h"

#include <QColorSpace>

#include <cstring>

namespace GifPicture {
namespace {

[[noreturn]] void fail(const QString &operation, const QString &reason, int errorNumber = 0)
{
    throw MediaError(MediaError::Stage::write, QString(), operation, reason, errorNumber);
}

// Takes a negative FFmpeg result and splits it into readable text and a system error number for
// the overload above.
[[noreturn]] void fail(const QString &operation, int code)
{
    fail(operation, Ffmpeg::errorText(code), Ffmpeg::errorNumber(code));
}

// The picture as sRGB with straight alpha, R, G, B, A bytes: what the palette filter takes.
Ffmpeg::FramePtr rgbaFrame(const QImage &picture)
{
    // Settles the alpha first: RGB32 for opaque pictures, ARGB32 for the others, which also undoes
    // premultiplied alpha. The palette filter needs straight values.
    QImage pixels = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const QColorSpace srgb(QColorSpace::SRgb);
    // A picture without a valid colour space is taken as sRGB already and keeps its values.
    if (pixels.colorSpace().isValid() && pixels.colorSpace() != srgb)
        pixels.convertToColorSpace(srgb);
    pixels = pixels.convertToFormat(QImage::Format_RGBA8888);
    // QImage reports a failed allocation by returning a null image, not by throwing.
    if (pixels.isNull())
        throw std::bad_alloc();

    Ffmpeg::FramePtr frame = Ffmpeg::makeFrame();
    if (!frame)
        throw std::bad_alloc();
    frame->format = AV_PIX_FMT_RGBA;
    frame->width = pixels.width();
    frame->height = pixels.height();
    frame->sample_aspect_ratio = AVRational{1, 1};
    frame->pts = 0;
    const int result = av_frame_get_buffer(frame.get(), 0);
    if (result < 0)
        fail(QStringLiteral("allocate GIF picture"), result);
    // Rows are copied one by one because the frame's line size may include padding: a picture 3
    // pixels wide has 12 bytes of pixels per row, while linesize[0] can be larger.
    const size_t rowBytes = size_t(pixels.width()) * 4;
    for (int y = 0; y < pixels.height(); ++y)
        std::memcpy(frame->data[0] + qsizetype(y) * frame->linesize[0], pixels.constScanLine(y), rowBytes);
    return frame;
}

// The picture mapped onto its own palette (PAL8).
Ffmpeg::FramePtr paletted(const AVFrame &picture)
{
    // The order matters: a palette can be chosen once the whole input is known, so the input is
    // ended with finish() before the mapped picture is pulled.
    Ffmpeg::GifPaletteFilter palette{QString()};
    palette.push(&picture);
    palette.finish();
    Ffmpeg::FramePtr mapped = palette.pull();
    if (!mapped)
        throw MediaError(MediaError::Stage::filter, QString(), QStringLiteral("make GIF palette"),
                         QStringLiteral("the palette filter gave no picture"));
    return mapped;
}

} // namespace

QByteArray encode(const QImage &picture)
{
    Ffmpeg::quietLibraryLog();
    if (picture.isNull())
        fail(QStringLiteral("encode GIF"), QStringLiteral("no picture"));
    // GIF stores each side in 16 bits, so 65535 still fits and 65536 is refused here, before any
    // conversion work.
    if (picture.width() > kLargestSide || picture.height() > kLargestSide)
        fail(QStringLiteral("encode GIF"), QStringLiteral("a picture of %1×%2 pixels; a GIF has at most %3 a side")
                                               .arg(picture.width()).arg(picture.height()).arg(kLargestSide));
    const Ffmpeg::FramePtr mapped = paletted(*rgbaFrame(picture));

    const AVCodec *codec = avcodec_find_encoder(AV_CODEC_ID_GIF);
    Ffmpeg::CodecContextPtr encoder(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!encoder)
        fail(QStringLiteral("create GIF encoder"), QStringLiteral("no GIF encoder"));
    encoder->pix_fmt = AV_PIX_FMT_PAL8;
    encoder->width = picture.width();
    encoder->height = picture.height();
    // GIF counts time in hundredths of a second; the single picture sits at 0.
    encoder->time_base = AVRational{1, 100};
    encoder->sample_aspect_ratio = AVRational{1, 1};
    int result = avcodec_open2(encoder.get(), codec, nullptr);
    if (result < 0)
        fail(QStringLiteral("open GIF encoder"), result);

    // The muxer writes the file around the encoder's picture: header, palette and trailer.
    AVIOContext *rawBuffer = nullptr;
    result = avio_open_dyn_buf(&rawBuffer);
    if (result < 0)
        fail(QStringLiteral("open GIF buffer"), result);
    Ffmpeg::DynamicBufferPtr buffer(rawBuffer);
    AVFormatContext *rawMuxer = nullptr;
    result = avformat_alloc_output_context2(&rawMuxer, nullptr, "gif", nullptr);
    if (result < 0 || !rawMuxer)
        fail(QStringLiteral("create GIF muxer"), result);
    // Declared after the buffer and the encoder, so it is destroyed before them, also when a later
    // step throws.
    const Ffmpeg::MuxerPtr muxer(rawMuxer);
    muxer->pb = buffer.get();
    // Tells libavformat that the I/O context belongs to the caller, not to the muxer.
    muxer->flags |= AVFMT_FLAG_CUSTOM_IO;
    AVStream *stream = avformat_new_stream(muxer.get(), nullptr);
    if (!stream)
        throw std::bad_alloc();
    stream->time_base = encoder->time_base;
    result = avcodec_parameters_from_context(stream->codecpar, encoder.get());
    if (result < 0)
        fail(QStringLiteral("create GIF stream"), result);
    AVDictionary *rawOptions = nullptr;
    av_dict_set(&rawOptions, "loop", "-1", 0); // a still picture: played once, no loop block
    // Holds the address of the pointer, not its value: avformat_write_header swaps the dictionary
    // for one of the unused options, and that one is what has to be freed.
    const std::unique_ptr<AVDictionary *, void (*)(AVDictionary **)> options(&rawOptions, av_dict_free);
    result = avformat_write_header(muxer.get(), &rawOptions);
    if (result < 0)
        fail(QStringLiteral("write GIF header"), result);

    const Ffmpeg::PacketPtr packet = Ffmpeg::makePacket();
    if (!packet)
        throw std::bad_alloc();
    // Two rounds: the picture first, then null, which tells the encoder that no more input comes
    // and makes it hand out what it still holds.
    for (AVFrame *frame : {mapped.get(), static_cast<AVFrame *>(nullptr)}) {
        result = avcodec_send_frame(encoder.get(), frame);
        if (result < 0)
            fail(QStringLiteral("encode GIF picture"), result);
        while ((result = avcodec_receive_packet(encoder.get(), packet.get())) >= 0) {
            // Writing the header may have changed the stream's time base, so the timestamps are
            // converted even though both started out equal.
            av_packet_rescale_ts(packet.get(), encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            result = av_interleaved_write_frame(muxer.get(), packet.get());
            if (result < 0)
                fail(QStringLiteral("write GIF picture"), result);
        }
        // Both are normal ends of a round: EAGAIN when the encoder wants more input, EOF once it
        // is drained. Anything else is a real failure.
        if (result != AVERROR(EAGAIN) && result != AVERROR_EOF)
            fail(QStringLiteral("encode GIF picture"), result);
    }
    result = av_write_trailer(muxer.get());
    if (result < 0)
        fail(QStringLiteral("write GIF trailer"), result);
    // The muxer lives until the function returns, so it lets go of the buffer before takeBytes
    // consumes it.
    muxer->pb = nullptr;
    return Ffmpeg::takeBytes(std::move(buffer));
}

void write(const QImage &picture, const QString &path)
{
    // Encoding comes before the file is touched, so a picture that cannot be encoded leaves an
    // existing file at the path as it was.
    const QByteArray bytes = encode(picture);
    try {
        OutputFile::writeFile(path, bytes, OutputFile::Existing::replace);
    } catch (const Error &failure) {
        // Rethrown as MediaError so that callers handle one error type, now with the path, which
        // the errors from encode() leave empty.
        throw MediaError(MediaError::Stage::write, path, QStringLiteral("write GIF"), failure.detail(),
                         failure.errorNumber());
    }
}

} // namespace GifPicture
