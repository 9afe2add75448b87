/*
 * Wraps FFmpeg frames and packets as value-like video, audio and packet objects, each pairing the
 * raw struct with the time base its timestamps count in. Copies share one reference-counted
 * wrapper, and asking for a mutable plane first detaches the object, so reading costs no copy and
 * writing pays for one only when data is shared. The allocate functions and the wrap functions at
 * the end build the wrappers; the accessors then read straight from the FFmpeg struct. Null
 * objects are valid to query and answer with defaults such as zero sizes, null pointers or an
 * empty time.
 */
#include "Platform/Media/MediaSample.h"

#include "Platform/Media/Internal/MediaInternals.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

#include <cstring>
#include <new>

namespace {

// Inverts Ffmpeg::toAv by trying each listed format. A value added to PixelFormat must be listed
// here too, otherwise format() finds no match and falls back to rgba.
std::optional<PixelFormat> pixelFormatOf(int format)
{
    for (PixelFormat candidate : {PixelFormat::rgba, PixelFormat::bgra, PixelFormat::rgb24, PixelFormat::gray8,
                                  PixelFormat::yuv420p, PixelFormat::nv12, PixelFormat::yuv420p10}) {
        if (Ffmpeg::toAv(candidate) == format)
            return candidate;
    }
    return std::nullopt;
}

// Same reverse lookup for audio; format() turns a missing match into s16.
std::optional<SampleFormat> sampleFormatOf(int format)
{
    for (SampleFormat candidate : {SampleFormat::s16, SampleFormat::s32, SampleFormat::flt, SampleFormat::fltp}) {
        if (Ffmpeg::toAv(candidate) == format)
            return candidate;
    }
    return std::nullopt;
}

} // namespace

// Size of one sample of one channel: 2 for s16, 4 for fltp.
int bytesPerSample(SampleFormat format)
{
    return av_get_bytes_per_sample(Ffmpeg::toAv(format));
}

bool isPlanar(SampleFormat format)
{
    return av_sample_fmt_is_planar(Ffmpeg::toAv(format));
}

// VideoFrame

VideoFrame::VideoFrame() = default;
VideoFrame::VideoFrame(std::shared_ptr<Private> d) : d(std::move(d)) {}

// The pixels are not cleared here, so the caller has to fill them. An empty size is reported with
// the same exception as a failed allocation.
VideoFrame VideoFrame::allocate(PixelFormat format, QSize size, MediaTime time)
{
    Ffmpeg::FramePtr frame = Ffmpeg::makeFrame();
    if (!frame || size.isEmpty())
        throw std::bad_alloc();
    frame->format = Ffmpeg::toAv(format);
    frame->width = size.width();
    frame->height = size.height();
    frame->pts = time.value;
    // Format, width and height must be set before this call, as FFmpeg derives the plane sizes
    // from them. Alignment 0 lets it choose the row padding.
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        throw std::bad_alloc();
    return Ffmpeg::wrapVideo(std::move(frame), time.timeBase);
}

VideoFrame VideoFrame::fromImage(const QImage &image, MediaTime time)
{
    if (image.isNull())
        return {};
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    VideoFrame frame = allocate(PixelFormat::rgba, rgba.size(), time);
    const int rowBytes = rgba.width() * 4;
    // Copies row by row because the two strides can differ: a 3-pixel row holds 12 bytes, while
    // the frame's row may be padded to more.
    for (int y = 0; y < rgba.height(); ++y)
        std::memcpy(frame.mutablePlane(0) + y * frame.stride(0), rgba.constScanLine(y), rowBytes);
    return frame;
}

bool VideoFrame::isNull() const
{
    return !d || !d->frame;
}

PixelFormat VideoFrame::format() const
{
    return isNull() ? PixelFormat::rgba : pixelFormatOf(d->frame->format).value_or(PixelFormat::rgba);
}

QSize VideoFrame::size() const
{
    return isNull() ? QSize() : QSize(d->frame->width, d->frame->height);
}

MediaTime VideoFrame::time() const
{
    return isNull() ? MediaTime{} : MediaTime{d->frame->pts, d->timeBase};
}

// The time base stays as it was; the new time is converted into its ticks.
void VideoFrame::setTime(MediaTime time)
{
    if (isNull())
        return;
    d->frame->pts = time.rescaled(d->timeBase).value;
}

MediaTime VideoFrame::duration() const
{
    return isNull() ? MediaTime{} : MediaTime{d->frame->pkt_duration, d->timeBase};
}

int VideoFrame::planeCount() const
{
    return isNull() ? 0 : av_pix_fmt_count_planes(AVPixelFormat(d->frame->format));
}

const std::uint8_t *VideoFrame::plane(int index) const
{
    return isNull() ? nullptr : d->frame->data[index];
}

// Detaching can move the data, so a pointer taken earlier from plane() may no longer belong to
// this frame.
std::uint8_t *VideoFrame::mutablePlane(int index)
{
    makeWritable();
    return isNull() ? nullptr : d->frame->data[index];
}

// Bytes from one row to the next, padding included. Read it after mutablePlane(), since a detached
// copy may be laid out with another stride.
int VideoFrame::stride(int index) const
{
    return isNull() ? 0 : d->frame->linesize[index];
}

void VideoFrame::makeWritable()
{
    if (isNull())
        return;
    // This must come before the writable check below. With a shared wrapper the pixel buffer may
    // have just one reference, so FFmpeg would see it as writable and copy nothing, and writes
    // would show in the other VideoFrame. The new reference raises that count, which makes the
    // next step copy the pixels.
    if (d.use_count() > 1) { // another VideoFrame shares this wrapper: give this one its own reference
        Ffmpeg::FramePtr copy = Ffmpeg::makeFrame();
        if (!copy || av_frame_ref(copy.get(), d->frame.get()) < 0)
            throw std::bad_alloc();
        d = std::make_shared<Private>(Private{std::move(copy), d->timeBase});
    }
    if (av_frame_make_writable(d->frame.get()) < 0)
        throw std::bad_alloc();
}

// Returns a deep copy, or a null image for formats outside the four packed ones below; YUV frames
// have to be converted first.
QImage VideoFrame::toImage() const
{
    if (isNull())
        return {};
    QImage::Format imageFormat;
    int bytesPerPixel;
    switch (format()) {
    case PixelFormat::rgba: imageFormat = QImage::Format_RGBA8888; bytesPerPixel = 4; break;
    // ARGB32 is a 32-bit word, which little-endian machines store as the bytes B, G, R, A.
    case PixelFormat::bgra: imageFormat = QImage::Format_ARGB32; bytesPerPixel = 4; break;
    case PixelFormat::rgb24: imageFormat = QImage::Format_RGB888; bytesPerPixel = 3; break;
    case PixelFormat::gray8: imageFormat = QImage::Format_Grayscale8; bytesPerPixel = 1; break;
    default: return {};
    }
    QImage image(size(), imageFormat);
    if (image.isNull())
        return {};
    // Only the pixel bytes are copied: a 5-pixel rgb24 row is 15 bytes, while QImage pads its row
    // to 16.
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(image.scanLine(y), plane(0) + y * stride(0), size_t(image.width()) * bytesPerPixel);
    return image;
}

// AudioBuffer

AudioBuffer::AudioBuffer() = default;
AudioBuffer::AudioBuffer(std::shared_ptr<Private> d) : d(std::move(d)) {}

AudioBuffer AudioBuffer::allocate(SampleFormat format, int sampleRate, int channels, int frameCount,
                                  MediaTime time)
{
    Ffmpeg::FramePtr frame = Ffmpeg::makeFrame();
    if (!frame || sampleRate <= 0 || channels <= 0 || frameCount < 0)
        throw std::bad_alloc();
    frame->format = Ffmpeg::toAv(format);
    frame->sample_rate = sampleRate;
    av_channel_layout_default(&frame->ch_layout, channels);
    frame->nb_samples = frameCount;
    // One tick is one sample per channel, so at 48,000 Hz a time of half a second becomes pts
    // 24,000.
    const Rational timeBase{1, sampleRate};
    frame->pts = time.rescaled(timeBase).value;
    // FFmpeg refuses to allocate zero samples, so an empty buffer keeps its format and time but
    // has no data. Otherwise the samples start as silence.
    if (frameCount > 0) {
        if (av_frame_get_buffer(frame.get(), 0) < 0)
            throw std::bad_alloc();
        av_samples_set_silence(frame->extended_data, 0, frameCount, channels, AVSampleFormat(frame->format));
    }
    return Ffmpeg::wrapAudio(std::move(frame), timeBase);
}

bool AudioBuffer::isNull() const
{
    return !d || !d->frame;
}

SampleFormat AudioBuffer::format() const
{
    return isNull() ? SampleFormat::s16 : sampleFormatOf(d->frame->format).value_or(SampleFormat::s16);
}

int AudioBuffer::sampleRate() const
{
    return isNull() ? 0 : d->frame->sample_rate;
}

int AudioBuffer::channels() const
{
    return isNull() ? 0 : d->frame->ch_layout.nb_channels;
}

int AudioBuffer::frameCount() const
{
    return isNull() ? 0 : d->frame->nb_samples;
}

MediaTime AudioBuffer::time() const
{
    return isNull() ? MediaTime{} : MediaTime{d->frame->pts, d->timeBase};
}

void AudioBuffer::setTime(MediaTime time)
{
    if (isNull())
        return;
    d->frame->pts = time.rescaled(d->timeBase).value;
}

MediaTime AudioBuffer::duration() const
{
    // A null buffer has rate 0; the 1 keeps the denominator valid and gives a duration of zero.
    return MediaTime{frameCount(), Rational{1, sampleRate() > 0 ? sampleRate() : 1}};
}

int AudioBuffer::planeCount() const
{
    if (isNull())
        return 0;
    return isPlanar(format()) ? channels() : 1;
}

const std::uint8_t *AudioBuffer::plane(int index) const
{
    // Uses extended_data because data holds just 8 pointers, too few for planar audio with more
    // channels.
    return isNull() ? nullptr : d->frame->extended_data[index];
}

std::uint8_t *AudioBuffer::mutablePlane(int index)
{
    makeWritable();
    return isNull() ? nullptr : d->frame->extended_data[index];
}

// Bytes of samples in one plane, without padding. For 1024 stereo frames, s16 gives 1024 * 2 * 2 =
// 4096 in its single plane, and fltp gives 1024 * 1 * 4 = 4096 in each of two.
int AudioBuffer::planeBytes() const
{
    if (isNull())
        return 0;
    const int perPlane = isPlanar(format()) ? 1 : channels();
    return frameCount() * perPlane * bytesPerSample(format());
}

void AudioBuffer::makeWritable()
{
    if (isNull())
        return;
    // Splits a shared wrapper first, for the same reason as in VideoFrame::makeWritable.
    if (d.use_count() > 1) {
        Ffmpeg::FramePtr copy = Ffmpeg::makeFrame();
        if (!copy || av_frame_ref(copy.get(), d->frame.get()) < 0)
            throw std::bad_alloc();
        d = std::make_shared<Private>(Private{std::move(copy), d->timeBase});
    }
    // A buffer allocated with zero samples has no data to copy, and FFmpeg's call would fail on
    // it.
    if (d->frame->nb_samples > 0 && av_frame_make_writable(d->frame.get()) < 0)
        throw std::bad_alloc();
}

// MediaPacket

MediaPacket::MediaPacket() = default;
MediaPacket::MediaPacket(std::shared_ptr<Private> d) : d(std::move(d)) {}

bool MediaPacket::isNull() const
{
    return !d || !d->packet;
}

int MediaPacket::trackIndex() const
{
    return isNull() ? -1 : d->packet->stream_index;
}

MediaTime MediaPacket::time() const
{
    if (isNull())
        return {};
    // Falls back to the decode time when the packet has no presentation time, and to 0 when it has
    // neither.
    const int64_t value = d->packet->pts != AV_NOPTS_VALUE ? d->packet->pts : d->packet->dts;
    return MediaTime{value == AV_NOPTS_VALUE ? 0 : value, d->timeBase};
}

bool MediaPacket::hasDecodeTime() const
{
    return !isNull() && d->packet->dts != AV_NOPTS_VALUE;
}

// Without a decode time this gives 0, which looks like a real time of 0; hasDecodeTime() tells
// them apart.
MediaTime MediaPacket::decodeTime() const
{
    return hasDecodeTime() ? MediaTime{d->packet->dts, d->timeBase} : MediaTime{0, d ? d->timeBase : Rational{}};
}

MediaTime MediaPacket::duration() const
{
    return isNull() ? MediaTime{} : MediaTime{d->packet->duration, d->timeBase};
}

bool MediaPacket::isKeyFrame() const
{
    return !isNull() && (d->packet->flags & AV_PKT_FLAG_KEY);
}

int MediaPacket::size() const
{
    return isNull() ? 0 : d->packet->size;
}

const std::uint8_t *MediaPacket::data() const
{
    return isNull() ? nullptr : d->packet->data;
}

// Internal access

namespace Ffmpeg {

// The pointer is borrowed and nothing is detached: writing through it changes what copies sharing
// the wrapper see, so call makeWritable() before fetching it for writing.
AVFrame *frameOf(const VideoFrame &frame)
{
    return frame.isNull() ? nullptr : frame.internal()->frame.get();
}

AVFrame *frameOf(const AudioBuffer &buffer)
{
    return buffer.isNull() ? nullptr : buffer.internal()->frame.get();
}

const AVPacket *packetOf(const MediaPacket &packet)
{
    return packet.isNull() ? nullptr : packet.internal()->packet.get();
}

// Takes ownership of the frame, whose pts must already count in timeBase ticks, as no conversion
// happens here.
VideoFrame wrapVideo(FramePtr frame, Rational timeBase)
{
    return VideoFrame(std::make_shared<VideoFrame::Private>(VideoFrame::Private{std::move(frame), timeBase}));
}

AudioBuffer wrapAudio(FramePtr frame, Rational timeBase)
{
    return AudioBuffer(std::make_shared<AudioBuffer::Private>(AudioBuffer::Private{std::move(frame), timeBase}));
}

MediaPacket wrapPacket(PacketPtr packet, Rational timeBase)
{
    return MediaPacket(std::make_shared<MediaPacket::Private>(MediaPacket::Private{std::move(packet), timeBase}));
}

} // namespace Ffmpeg
