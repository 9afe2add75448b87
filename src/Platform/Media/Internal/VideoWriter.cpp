/*
 * Reads decoded frames from one segment's reader after another, moves their times from the source
 * onto the output timeline and encodes them one frame late. step() has to be called until it
 * returns false and finish() after that, because finish() encodes the last held frame and flushes
 * the encoder. The held frame outlives a change of segment, so the last frame of one segment lasts
 * until the first frame of the next.
 */
#include "Platform/Media/Internal/VideoWriter.h"

#include "Platform/Media/Internal/ExportMuxer.h"
#include "Platform/Media/Internal/ExportSettings.h"
#include "Platform/Media/Internal/MediaInternals.h"
#include "Platform/Media/Internal/VideoEncoder.h"

#include <algorithm>
#include <cmath>

namespace MediaExport {

using CompositionTime::minus;

namespace {

MediaTime clampedStart(const MediaTime &a, const MediaTime &b)
{
    return a < b ? b : a;
}

QSize evenSize(QSize size)
{
    // Rounds down to even with 2 as the least, as yuv420p halves both sides for chroma: 1919 gives
    // 1918, 0 gives 2.
    const auto even = [](int value) { return value < 3 ? 2 : value & ~1; };
    return QSize(even(size.width()), even(size.height()));
}

} // namespace

VideoWriter::VideoWriter(const PlannedTrack &track, Muxer &muxer, const CancelToken &cancel)
    : m_track(track), m_cancel(cancel)
{
    const MediaTrack source = firstSourceTrack(track, cancel, QStringLiteral("find video track"));
    VideoEncoding encoding;
    encoding.codec = VideoCodec::h264;
    encoding.size = evenSize(source.codedSize);
    encoding.frameRate = source.frameRate.isValid() ? source.frameRate : Rational{30, 1};
    encoding.crf = highestQualityCrf;
    encoding.preset = QString::fromLatin1(highestQualityPreset);
    // HDR stays described as it is until a video composition tone-maps it; everything else is BT.709.
    encoding.color = source.color.isHDR() ? source.color : bt709Tags();
    encoding.transform = track.transform;
    encoding.timeBase = videoTimeBase;
    m_pixelFormat = PixelFormat::yuv420p;
    m_size = encoding.size;

    m_encoder = muxer.addEncodedStream<VideoEncoder>(encoding, m_stream);
    Muxer::setTransform(m_stream, track.transform);
    m_trackEnd = track.segments.last().outputEnd();
    // Comes last because openSegment() reads m_size and m_pixelFormat for the reader's settings.
    openSegment(0);
}

VideoWriter::~VideoWriter() = default;

bool VideoWriter::step()
{
    while (m_reader) {
        std::optional<VideoFrame> frame = m_reader->nextVideoFrame();
        if (!frame) {
            openSegment(m_segmentIndex + 1);
            continue;
        }
        const CompositionSegment &segment = m_track.segments.at(m_segmentIndex);
        // The first frame may start before the cut; it shows from the cut on.
        const MediaTime sourceTime = clampedStart(frame->time(), segment.sourceRange.start);
        // With a scale of 2, a frame 0.5 s after the source start lands 1 s after outputStart.
        const double offset = minus(sourceTime, segment.sourceRange.start).seconds() * segment.scale();
        const MediaTime output = segment.outputStart.rescaled(videoTimeBase);
        const MediaTime outputTime{output.value + std::llround(offset * videoTimeBase.den), videoTimeBase};
        emitHeld(outputTime);
        m_held = *frame;
        m_heldTime = outputTime;
        m_position = outputTime.seconds();
        return true;
    }
    return false;
}

void VideoWriter::finish()
{
    emitHeld(m_trackEnd.rescaled(videoTimeBase));
    m_encoder->flush();
}

void VideoWriter::openSegment(qsizetype index)
{
    m_segmentIndex = index;
    m_reader.reset();
    // An index past the last segment leaves m_reader empty, which ends the loop in step().
    if (index >= m_track.segments.size())
        return;
    const CompositionSegment &segment = m_track.segments.at(index);
    MediaReader::VideoSettings settings;
    settings.pixelFormat = m_pixelFormat;
    settings.size = m_size;
    m_reader.emplace(MediaReader::video(segment.sourcePath, segment.sourceTrackIndex, settings, m_cancel));
    m_reader->setTimeRange(segment.sourceRange.start, segment.sourceRange.end());
}

void VideoWriter::emitHeld(const MediaTime &nextTime)
{
    if (m_held.isNull())
        return;
    const AVRational base = Ffmpeg::toAv(videoTimeBase);
    Ffmpeg::FramePtr frame = Ffmpeg::makeFrame();
    // Takes a second reference to the pixels, so setting pts leaves the held frame's own timestamp
    // alone.
    av_frame_ref(frame.get(), Ffmpeg::frameOf(m_held));
    frame->pts = m_heldTime.value;
    // Two frames that round to the same tick would give a length of 0; the earlier one then gets 1
    // tick.
    m_encoder->encode(frame.get(), base, std::max<int64_t>(1, nextTime.value - m_heldTime.value));
    m_held = VideoFrame();
}

} // namespace MediaExport
