#pragma once

// Private to Platform/Media: include only from this layer's .cpp files (pulls in FFmpeg).

#include "Platform/Media/Internal/PlannedTrack.h"
#include "Platform/Media/Internal/TrackWriter.h"
#include "Platform/Media/MediaReader.h"
#include "Platform/Media/MediaSample.h"

#include <QSize>

#include <memory>
#include <optional>

class CancelToken;
struct AVStream;

namespace MediaExport {

class Muxer;
class VideoEncoder;

/// Re-encodes a video track's segments with the highest-quality preset's H.264 at the first source's size
/// (made even) and frame rate, each frame shown until the next one starts (the last until the track's end).
/// HDR sources keep their colour tags, everything else is tagged BT.709.
///
/// Opens the first source and adds its stream to `muxer` when made; `muxer` and `cancel` must outlive it.
/// Throws MediaError and Cancelled.
class VideoWriter final : public TrackWriter {
public:
    VideoWriter(const PlannedTrack &track, Muxer &muxer, const CancelToken &cancel);
    ~VideoWriter() override;

    bool step() override;
    void finish() override;

private:
    void openSegment(qsizetype index);
    /// Encodes the frame held back, now that the time of the next one (its end) is known.
    void emitHeld(const MediaTime &nextTime);

    PlannedTrack m_track;
    const CancelToken &m_cancel;
    AVStream *m_stream = nullptr;
    std::unique_ptr<VideoEncoder> m_encoder;
    PixelFormat m_pixelFormat = PixelFormat::yuv420p;
    QSize m_size;
    std::optional<MediaReader> m_reader;
    qsizetype m_segmentIndex = 0;
    VideoFrame m_held;
    MediaTime m_heldTime;
    MediaTime m_trackEnd;
};

} // namespace MediaExport
