#pragma once

#include "Platform/Media/MediaTime.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <memory>

/// Pixel layouts the media layer hands out and takes in.
enum class PixelFormat {
    rgba,      ///< 8-bit R, G, B, A interleaved (QImage::Format_RGBA8888)
    bgra,      ///< 8-bit B, G, R, A interleaved in memory (QImage::Format_ARGB32 on little-endian)
    rgb24,     ///< 8-bit R, G, B (QImage::Format_RGB888)
    gray8,     ///< 8-bit luma only (QImage::Format_Grayscale8)
    yuv420p,   ///< 8-bit planar Y, U, V; chroma halved both ways
    nv12,      ///< 8-bit Y plane + interleaved UV plane
    yuv420p10, ///< 10-bit planar in 16-bit little-endian words (HEVC Main10)
};

/// Sample layouts the media layer hands out and takes in.
enum class SampleFormat {
    s16,  ///< signed 16-bit, channels interleaved, native (little-endian) byte order
    s32,  ///< signed 32-bit, interleaved
    flt,  ///< 32-bit float, interleaved
    fltp, ///< 32-bit float, one plane per channel
};

int bytesPerSample(SampleFormat format);
bool isPlanar(SampleFormat format);

/// One decoded or to-be-encoded picture with its presentation time. Holds a reference-counted FFmpeg frame:
/// copies share the pixels (cheap); `makeWritable` before changing shared pixels. Any thread, one at a time.
/// Pixels are in stored orientation: a track's rotation is not applied (see `MediaTrack::rotationDegrees`).
class VideoFrame {
public:
    VideoFrame();
    /// A new frame with uninitialised pixels. Throws std::bad_alloc when it cannot be allocated.
    static VideoFrame allocate(PixelFormat format, QSize size, MediaTime time);
    /// A frame holding a copy of `image` (converted to rgba); null image gives a null frame.
    static VideoFrame fromImage(const QImage &image, MediaTime time);

    bool isNull() const;
    PixelFormat format() const;
    QSize size() const;
    /// Presentation time, exact in the track's time base (or the one given at allocation).
    MediaTime time() const;
    void setTime(MediaTime time);
    /// How long this frame shows, when the decoder knows; value 0 otherwise.
    MediaTime duration() const;

    int planeCount() const;
    const std::uint8_t *plane(int index) const;
    std::uint8_t *mutablePlane(int index);
    /// Bytes per row of plane `index` (may exceed the visible width).
    int stride(int index) const;
    /// Ensures the pixels are not shared with another VideoFrame (copies them if they are).
    void makeWritable();

    /// A deep copy as a QImage for the RGB and gray formats; a null image for the YUV formats.
    QImage toImage() const;

    struct Private;
    /// Internal to the media layer (see MediaInternals.h).
    const std::shared_ptr<Private> &internal() const { return d; }
    explicit VideoFrame(std::shared_ptr<Private> d);

private:
    std::shared_ptr<Private> d;
};

/// A block of decoded or to-be-encoded audio with the time of its first sample. Reference-counted like
/// VideoFrame. Times from a reader with a resampled output are in ticks of 1/sampleRate.
class AudioBuffer {
public:
    AudioBuffer();
    /// A new buffer of `frameCount` frames, zeroed (silence). Throws std::bad_alloc when it cannot be made.
    static AudioBuffer allocate(SampleFormat format, int sampleRate, int channels, int frameCount, MediaTime time);

    bool isNull() const;
    SampleFormat format() const;
    int sampleRate() const;
    int channels() const;
    /// Sample frames (one value per channel each).
    int frameCount() const;
    MediaTime time() const;
    void setTime(MediaTime time);
    /// `frameCount` in ticks of 1/sampleRate.
    MediaTime duration() const;

    /// Interleaved formats have one plane; planar ones one per channel.
    int planeCount() const;
    const std::uint8_t *plane(int index) const;
    std::uint8_t *mutablePlane(int index);
    /// Bytes of valid data in each plane.
    int planeBytes() const;
    void makeWritable();

    struct Private;
    const std::shared_ptr<Private> &internal() const { return d; }
    explicit AudioBuffer(std::shared_ptr<Private> d);

private:
    std::shared_ptr<Private> d;
};

/// One compressed packet of a track, as stored (for stream copy and key-frame lookups).
/// Timestamps are in the track's time base; `dts` may be absent for some containers.
class MediaPacket {
public:
    MediaPacket();

    bool isNull() const;
    int trackIndex() const;
    /// Presentation time; value is the stored pts, or the dts when no pts is stored.
    MediaTime time() const;
    bool hasDecodeTime() const;
    MediaTime decodeTime() const;
    MediaTime duration() const;
    bool isKeyFrame() const;
    int size() const;
    const std::uint8_t *data() const;

    struct Private;
    const std::shared_ptr<Private> &internal() const { return d; }
    explicit MediaPacket(std::shared_ptr<Private> d);

private:
    std::shared_ptr<Private> d;
};
