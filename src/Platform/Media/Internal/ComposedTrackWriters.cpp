/*
 * Drives the export tracks that have to be rendered: each writer pulls finished frames or mixed
 * blocks from a source, passes them to its encoder, and the encoder's packets go to the muxer.
 * Video crosses a thread boundary on the way, through a bounded queue, while sound is mixed and
 * encoded on the calling thread. Call `step` until it returns false, then `finish` once to drain
 * the encoder. The free functions at the end help decide whether a composition needs this route
 * and with what length and picture settings.
 */
#include "Platform/Media/Internal/ComposedTrackWriters.h"

#include "Platform/Core/CancelToken.h"
#include "Platform/Media/Internal/AudioEncoder.h"
#include "Platform/Media/Internal/BoundedProducer.h"
#include "Platform/Media/Internal/ExportMuxer.h"
#include "Platform/Media/MediaAsset.h"
#include "Platform/Media/Internal/MediaInternals.h"
#include "Platform/Media/Internal/VideoEncoder.h"

#include <cmath>

namespace MediaExport {

namespace {

// 4:2:0 pictures store one chroma sample per 2x2 block, so odd sizes are rounded down: 1081 gives
// 1080. Anything below 3, zero and negatives included, gives 2.
int even(int value)
{
    return value < 3 ? 2 : value & ~1;
}

// A range on its own does not count as a tag, so such a picture falls back to Rec. 709.
bool hasAnyTag(const ColorTags &tags)
{
    return tags.primaries || tags.transfer || tags.matrix;
}

ColorTags rec709Tags()
{
    return ColorTags{QStringLiteral("bt709"), QStringLiteral("bt709"), QStringLiteral("bt709"), QStringLiteral("tv")};
}

/// Frames composed ahead of the encoder: enough to ride out a slow frame (a new clip's first decode) on
/// either side, few enough to keep memory small (a 1080p frame is 3 MB).
constexpr std::size_t framesAhead = 6;

} // namespace

ComposedVideoTrackWriter::ComposedVideoTrackWriter(const Composition &composition, const VideoComposition &video,
                                                   const MediaTime &duration, VideoEncoding encoding,
                                                   const QTransform &displayMatrix, Muxer &muxer,
                                                   const CancelToken &cancel)
{
    encoding.size = QSize(even(video.renderSize.width()), even(video.renderSize.height()));
    encoding.color = hasAnyTag(video.color) ? video.color : rec709Tags();
    encoding.transform = displayMatrix;
    VideoComposition tagged = video;
    tagged.color = encoding.color; // frames are made in the colour the stream is tagged with
    // Shared because std::function needs a copyable callable; the lambda below holds the source
    // for as long as the producer may call it.
    auto source = std::make_shared<ComposedVideoSource>(composition, std::move(tagged), duration, cancel);
    source->setPixelFormat(encoding.codec == VideoCodec::hevcMain10 ? PixelFormat::yuv420p10 : PixelFormat::yuv420p);
    m_frameDuration = source->frameDuration();
    // The rate is the duration inverted: 1/30 s per frame becomes 30/1.
    encoding.frameRate = Rational{m_frameDuration.den, m_frameDuration.num};

    m_encoder = muxer.addEncodedStream<VideoEncoder>(encoding, m_stream);
    Muxer::setTransform(m_stream, displayMatrix);
    m_frames = std::make_unique<BoundedProducer<VideoFrame>>([source] { return source->next(); }, framesAhead);
}

// Defined here, where the encoder and producer types are complete; the header only
// forward-declares them.
ComposedVideoTrackWriter::~ComposedVideoTrackWriter() = default;

bool ComposedVideoTrackWriter::step()
{
    // Blocks until a frame is ready, and rethrows here whatever failed on the composing thread.
    std::optional<VideoFrame> frame = m_frames->next();
    if (!frame)
        return false;
    const Rational duration = m_frameDuration;
    // Frame times count frames: ticks of one frame duration each, one tick shown per frame.
    Ffmpeg::FramePtr raw = Ffmpeg::makeFrame();
    // A second AVFrame refers to the same picture, so setting its time leaves the composed frame's
    // own fields alone.
    av_frame_ref(raw.get(), Ffmpeg::frameOf(*frame));
    raw->pts = frame->time().value;
    m_encoder->encode(raw.get(), Ffmpeg::toAv(duration), 1);
    // Counts to the end of the frame, hence the + 1: frame 29 at 1/30 s puts the position at 1.0
    // s.
    m_position = double(frame->time().value + 1) * duration.toDouble();
    return true;
}

void ComposedVideoTrackWriter::finish()
{
    m_encoder->flush();
}

MixedAudioTrackWriter::MixedAudioTrackWriter(const Composition &composition, const std::optional<AudioMix> &mix,
                                             AudioTimePitchAlgorithm pitchAlgorithm, const MediaTime &duration,
                                             AudioEncoding encoding, Muxer &muxer, const CancelToken &cancel)
    : m_rate(encoding.sampleRate)
{
    m_encoder = muxer.addEncodedStream<AudioEncoder>(encoding, m_stream);
    AudioMixRenderer::Settings settings;
    settings.sampleRate = encoding.sampleRate;
    settings.channels = encoding.channels;
    settings.pitchAlgorithm = pitchAlgorithm;
    m_renderer = std::make_unique<AudioMixRenderer>(composition, mix, duration, settings, cancel);
}

MixedAudioTrackWriter::~MixedAudioTrackWriter() = default;

bool MixedAudioTrackWriter::step()
{
    std::optional<AudioBuffer> block = m_renderer->next();
    if (!block)
        return false;
    // No limit is passed, since the renderer was given the duration and ends by itself.
    m_encoder->append(Ffmpeg::frameOf(*block));
    m_position = double(m_encoder->position()) / m_rate;
    return true;
}

// Unlike AudioWriter, no padding comes first: the mixer has already rendered silence up to the
// duration.
void MixedAudioTrackWriter::finish()
{
    m_encoder->flush();
}

// A mix forces the mixer even for a single track. Without one, tracks that have no segments are
// ignored, so one filled and one empty track still take the plain route.
bool needsAudioMixer(const Composition &composition, const std::optional<AudioMix> &mix)
{
    if (mix)
        return true;
    int withSound = 0;
    for (const CompositionTrack *track : composition.tracks(TrackKind::audio)) {
        if (!track->segments().isEmpty())
            ++withSound;
    }
    return withSound > 1;
}

// Gives 0 when there are no audio tracks.
MediaTime audioDuration(const Composition &composition)
{
    MediaTime longest{0, compositionTimeBase};
    for (const CompositionTrack *track : composition.tracks(TrackKind::audio))
        longest = std::max(longest, track->timeRange().end());
    return longest;
}

std::optional<VideoComposition> frameRateKeepingComposition(const Composition &composition, const CancelToken &cancel)
{
    const CompositionTrack *track = nullptr;
    for (const CompositionTrack *candidate : composition.tracks(TrackKind::video)) {
        if (!candidate->segments().isEmpty()) {
            track = candidate;
            break;
        }
    }
    if (!track)
        return std::nullopt;
    // The same tolerance as AudioWriter uses, so rounding in the ratio does not count as a speed
    // change. One scaled segment is enough to redraw the whole track.
    bool scaled = false;
    for (const CompositionSegment &segment : track->segments())
        scaled = scaled || std::abs(segment.scale() - 1.0) > 1e-6;
    if (!scaled)
        return std::nullopt;

    // Only the first segment's source sets size, rate and colour, and it is opened only once a
    // scaled segment is found.
    const CompositionSegment &first = track->segments().first();
    const MediaAsset asset = MediaAsset::open(first.sourcePath, cancel);
    const std::optional<MediaTrack> source = asset.track(first.sourceTrackIndex);
    if (!source)
        throw MediaError(MediaError::Stage::read, first.sourcePath, QStringLiteral("find video track"),
                         QStringLiteral("The track is missing."));
    VideoComposition video;
    video.renderSize = source->codedSize;
    const Rational rate = source->frameRate;
    // Inverts the rate, so 30000/1001 gives 1001/30000 s per frame; an unknown or zero rate falls
    // back to 30 frames per second.
    video.frameDuration = rate.isValid() && rate.num > 0 ? Rational{rate.den, rate.num} : Rational{1, 30};
    // The source's own tags: an HDR picture is redrawn as HDR, not tone-mapped.
    video.color = hasAnyTag(source->color) ? source->color : rec709Tags();
    VideoLayerInstruction layer;
    layer.trackID = track->trackID();
    // One instruction with one layer covers the track's whole time range.
    VideoInstruction instruction;
    instruction.timeRange = track->timeRange();
    instruction.layers << layer;
    video.instructions << instruction;
    return video;
}

} // namespace MediaExport
