#include "Platform/Media/Internal/CopyWriter.h"

#include "Platform/Media/Internal/ExportMuxer.h"
#include "Platform/Media/Internal/MediaInternals.h"

#include <algorithm>

namespace MediaExport {

namespace {

/// A packet past a pass-through cut is kept only when a later packet before the cut needs it as a reference;
/// after this many past the cut in a row none will (longer than any B-frame pyramid).
constexpr size_t maxHeldPackets = 16;

int64_t ticks(const MediaTime &time, AVRational base)
{
    return time.rescaled(Rational{base.num, base.den}).value;
}

} // namespace

CopyWriter::CopyWriter(const PlannedTrack &track, Muxer &muxer, const CancelToken &cancel)
    : m_track(track), m_muxer(muxer), m_cancel(cancel)
{
    openSegment(0);
    m_stream = muxer.addStream();
    const AVCodecParameters *parameters = Ffmpeg::codecParameters(*m_reader);
    int result = avcodec_parameters_copy(m_stream->codecpar, parameters);
    if (result < 0)
        throw MediaError(MediaError::Stage::write, muxer.path(), QStringLiteral("copy stream"),
                         Ffmpeg::errorText(result), Ffmpeg::errorNumber(result));
    // The source container's tag may not be valid in ours; let the muxer choose.
    m_stream->codecpar->codec_tag = 0;
    m_timeBase = Ffmpeg::toAv(m_reader->track().timeBase);
    m_stream->time_base = m_timeBase;
    if (track.kind == TrackKind::video)
        Muxer::setTransform(m_stream, track.transform);
    updateBounds(); // now that the time base is known
}

bool CopyWriter::step()
{
    while (m_reader) {
        std::optional<MediaPacket> packet = m_reader->nextPacket();
        if (!packet) {
            endSegment();
            continue;
        }
        if (take(*packet))
            return true;
    }
    return false;
}

void CopyWriter::openSegment(qsizetype index)
{
    m_segmentIndex = index;
    m_tail.clear();
    m_tailPastEnd = 0;
    m_preroll.reset();
    m_reader.reset();
    if (index >= m_track.segments.size())
        return;
    const CompositionSegment &segment = m_track.segments.at(index);
    m_reader.emplace(MediaReader::packets(segment.sourcePath, segment.sourceTrackIndex, m_cancel));
    m_reader->setTimeRange(segment.sourceRange.start);
    updateBounds();
}

void CopyWriter::updateBounds()
{
    const CompositionSegment &segment = m_track.segments.at(m_segmentIndex);
    m_offset = ticks(segment.outputStart, m_timeBase) - ticks(segment.sourceRange.start, m_timeBase);
    m_end = ticks(segment.outputEnd(), m_timeBase);
    // A picture's length at the track's average rate, for packets that come without one of their own.
    const Rational rate = m_reader ? m_reader->track().frameRate : Rational{};
    m_frameTicks = m_track.kind == TrackKind::video && rate.num > 0 && rate.den > 0
        ? std::max<int64_t>(1, av_rescale_q(1, AVRational{rate.den, rate.num}, m_timeBase))
        : 0;
}

CopyWriter::Rebased CopyWriter::rebase(const MediaPacket &packet) const
{
    const AVPacket *raw = Ffmpeg::packetOf(packet);
    const AVRational from = Ffmpeg::toAv(packet.time().timeBase);
    Rebased rebased{packet, av_rescale_q(packet.time().value, from, m_timeBase) + m_offset, 0, false};
    if (raw->dts != AV_NOPTS_VALUE) {
        rebased.dts = av_rescale_q(raw->dts, from, m_timeBase) + m_offset;
        rebased.hasDts = true;
    }
    return rebased;
}

bool CopyWriter::take(const MediaPacket &packet)
{
    const CompositionSegment &segment = m_track.segments.at(m_segmentIndex);
    const bool video = m_track.kind == TrackKind::video;
    if (packet.time() < segment.sourceRange.start) {
        // Before the cut. Pictures there are leading pictures of an open GOP and are dropped; the last
        // sound packet is kept as the decoder's preroll (AAC needs the frame before to decode the first),
        // written with a time before 0, which the container's edit list hides.
        if (!video)
            m_preroll = packet;
        return false;
    }
    const Rebased rebased = rebase(packet);
    const bool pastEnd = rebased.pts >= m_end;
    if (!video) {
        if (pastEnd) {
            endSegment();
            return false;
        }
        if (m_preroll) {
            const Rebased preroll = rebase(*m_preroll);
            if (m_segmentIndex == 0) // only the output's very start can reach back before 0
                write(preroll, preroll.pts, std::nullopt);
            m_preroll.reset();
        }
        write(rebased, rebased.pts, std::nullopt);
        return true;
    }
    if (m_tail.empty() && !pastEnd) {
        write(rebased, rebased.pts, std::nullopt);
        return true;
    }
    // From the first picture past the end on, packets wait until it is clear which ones are needed.
    if (pastEnd && (packet.isKeyFrame() || m_tailPastEnd >= maxHeldPackets)) {
        endSegment();
        return false;
    }
    m_tail.push_back(rebased);
    m_tailPastEnd = pastEnd ? m_tailPastEnd + 1 : 0;
    return false;
}

void CopyWriter::endSegment()
{
    if (!m_tail.empty()) {
        // Keep everything up to the last picture that shows before the end.
        qsizetype kept = 0;
        for (qsizetype i = 0; i < qsizetype(m_tail.size()); ++i) {
            if (m_tail[size_t(i)].pts < m_end)
                kept = i + 1;
        }
        int64_t lastShown = m_lastPts;
        std::vector<int64_t> references;
        for (qsizetype i = 0; i < kept; ++i) {
            const int64_t pts = m_tail[size_t(i)].pts;
            if (pts < m_end)
                lastShown = std::max(lastShown, pts);
            else
                references.push_back(pts);
        }
        std::sort(references.begin(), references.end());
        const int64_t count = int64_t(references.size());
        const int64_t squeezeStart = std::max(m_end, lastShown + count + 1) - count;
        for (qsizetype i = 0; i < kept; ++i) {
            const Rebased &held = m_tail[size_t(i)];
            if (held.pts < m_end) {
                write(held, held.pts, std::nullopt);
            } else {
                const auto rank = std::lower_bound(references.begin(), references.end(), held.pts)
                    - references.begin();
                write(held, squeezeStart + rank, 1);
            }
        }
    }
    openSegment(m_segmentIndex + 1);
}

void CopyWriter::write(const Rebased &rebased, int64_t pts, std::optional<int64_t> duration)
{
    Ffmpeg::PacketPtr copy = Ffmpeg::makePacket();
    av_packet_ref(copy.get(), Ffmpeg::packetOf(rebased.packet));
    const AVRational from = Ffmpeg::toAv(rebased.packet.time().timeBase);
    copy->pts = pts;
    copy->dts = rebased.hasDts ? rebased.dts : AV_NOPTS_VALUE;
    copy->duration = duration ? *duration : av_rescale_q(copy->duration, from, m_timeBase);
    // Some files give no packet lengths when read back (H.264 with reordered pictures and its timing in
    // 90 kHz ticks, as our own encoder writes it). The muxer takes every length but the last from the next
    // packet's time; the last one, left at 0, would end the track where its last picture starts, and
    // players would drop that picture.
    if (copy->duration <= 0 && !duration)
        copy->duration = m_frameTicks;
    copy->stream_index = m_stream->index;
    copy->pos = -1;
    m_lastPts = std::max(m_lastPts, pts);
    m_position = std::max(m_position, double(pts) * av_q2d(m_timeBase));
    m_muxer.write(copy.get(), m_timeBase);
}

} // namespace MediaExport
