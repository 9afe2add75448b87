#include "Platform/Media/Transcoder.h"

#include "Platform/Core/CancelToken.h"
#include "Platform/Core/Logging.h"
#include "Platform/Media/Internal/AudioEncoder.h"
#include "Platform/Media/Internal/ExportMuxer.h"
#include "Platform/Media/Internal/MediaInternals.h"
#include "Platform/Media/Internal/VideoEncoder.h"
#include "Platform/Media/MediaReader.h"
#include "Platform/Media/ScaledVideoSource.h"

#include <algorithm>
#include <cmath>

using MediaExport::AudioEncoder;
using MediaExport::Muxer;
using MediaExport::VideoEncoder;

namespace {

/// The rate-control buffer of a bit-rate encode: peaks may reach one and a half times the average, over a
/// buffer of one second at the average. Without it x264 and x265 overshoot short clips by half and more (their
/// average only settles over minutes); with it the first pass lands within a few percent of the plan, while
/// motion still gets half again the average.
constexpr double peakOverAverage = 1.5;
constexpr double bufferSeconds = 1.0;

PixelFormat decodedFormat(VideoCodec codec, const MediaTrack &track)
{
    // Main10 takes 10-bit pictures. ProRes is 10-bit whatever it is given: a deeper source keeps its
    // precision on the way, an 8-bit one is widened once, by the encoder's own conversion.
    const bool deepSource = track.pixelFormatName.contains(QLatin1String("p10"))
        || track.pixelFormatName.contains(QLatin1String("p12")) || track.pixelFormatName.contains(QLatin1String("p16"));
    if (codec == VideoCodec::hevcMain10 || (codec == VideoCodec::proRes422 && deepSource))
        return PixelFormat::yuv420p10;
    return PixelFormat::yuv420p;
}

} // namespace

struct Transcoder::Private {
    const CancelToken &cancel;
    QString sourcePath;
    std::optional<double> durationSeconds;
    // Declaration order is destruction order reversed: the encoders write into the muxer, so they go first.
    std::unique_ptr<Muxer> muxer;
    std::optional<ScaledVideoSource> video;
    std::optional<MediaReader> audioReader;
    std::unique_ptr<VideoEncoder> videoEncoder;
    std::unique_ptr<AudioEncoder> audioEncoder;
    Rational videoTimeBase;
    int64_t videoOffsetTicks = 0;   // subtracted from every frame time: the output starts at 0
    int64_t audioLeadSamples = 0;   // silence before the first sample when the sound starts after the picture
    int64_t defaultFrameTicks = 1;  // the display time of a frame whose duration the decoder does not know
    QSize outputSize;
    bool started = false;

    explicit Private(const CancelToken &token) : cancel(token) {}
};

Transcoder::Transcoder(const MediaAsset &source, const QString &outputPath, const TranscodeSettings &settings,
                       const CancelToken &cancel)
    : d(std::make_unique<Private>(cancel))
{
    d->sourcePath = source.path();
    d->durationSeconds = source.durationSeconds();
    const std::optional<MediaTrack> videoTrack = source.firstTrack(TrackKind::video);
    if (!videoTrack)
        throw MediaError(MediaError::Stage::read, source.path(), QStringLiteral("find video track"),
                         QStringLiteral("The file has no video track."));

    ScaledVideoSource::Settings pictures;
    pictures.pixelFormat = decodedFormat(settings.videoCodec, *videoTrack);
    pictures.toneMapToRec709 = settings.toneMapToRec709;
    pictures.upright = settings.toneMapToRec709 && videoTrack->color.isHDR();
    d->video.emplace(source.path(), *videoTrack, pictures, cancel);
    d->outputSize = d->video->outputSize();
    d->videoTimeBase = videoTrack->timeBase;

    std::optional<MediaTrack> audioTrack;
    if (settings.audio) {
        audioTrack = source.firstTrack(TrackKind::audio);
        if (audioTrack) {
            MediaReader::AudioSettings sound;
            sound.sampleFormat = SampleFormat::fltp; // the AAC encoder's own layout
            sound.sampleRate = settings.audio->sampleRate;
            sound.channels = settings.audio->channels;
            try {
                d->audioReader.emplace(MediaReader::audio(source.path(), audioTrack->index, sound, cancel));
            } catch (const MediaError &error) {
                // A sound that cannot be decoded leaves the picture to be written on its own.
                qCWarning(lcMedia) << "Leaving out a sound that cannot be read:" << error.what();
                audioTrack.reset();
            }
        }
    }

    // Picture and sound keep their distance: the earlier of the two starts at 0.
    const double videoStart = videoTrack->startSeconds();
    const double audioStart = audioTrack ? audioTrack->startSeconds() : videoStart;
    const double origin = std::min(videoStart, audioStart);
    d->videoOffsetTicks = std::llround(origin / videoTrack->timeBase.toDouble());
    const Rational frameRate = videoTrack->frameRate.isValid() ? videoTrack->frameRate : Rational{30, 1};
    d->defaultFrameTicks = std::max<int64_t>(
        1, std::llround(1.0 / frameRate.toDouble() / videoTrack->timeBase.toDouble()));

    VideoEncoding encoding;
    encoding.codec = settings.videoCodec;
    encoding.size = d->outputSize;
    encoding.frameRate = frameRate;
    encoding.timeBase = Rational{1, 90000};
    encoding.color = d->video->outputColor();
    encoding.transform = d->video->displayTransform();
    if (settings.videoBitRate && settings.videoCodec != VideoCodec::proRes422) {
        encoding.bitRate = *settings.videoBitRate;
        encoding.maxBitRate = qint64(double(*settings.videoBitRate) * peakOverAverage);
        encoding.bufferBits = qint64(double(*settings.videoBitRate) * bufferSeconds);
    }

    d->muxer = std::make_unique<Muxer>(outputPath, settings.fileType, &d->cancel);
    AVStream *videoStream = nullptr;
    d->videoEncoder = d->muxer->addEncodedStream<VideoEncoder>(encoding, videoStream);
    Muxer::setTransform(videoStream, encoding.transform);
    if (d->audioReader) {
        AVStream *audioStream = nullptr;
        d->audioEncoder = d->muxer->addEncodedStream<AudioEncoder>(*settings.audio, audioStream);
        d->audioLeadSamples = std::llround((audioStart - origin) * d->audioEncoder->sampleRate());
    }
}

Transcoder::~Transcoder() = default;

QSize Transcoder::outputSize() const
{
    return d->outputSize;
}

bool Transcoder::hasAudio() const
{
    return d->audioEncoder != nullptr;
}

void Transcoder::start()
{
    d->cancel.throwIfCancelled();
    d->muxer->start();
    d->started = true;
}

void Transcoder::run(const std::function<void(double)> &progress)
{
    if (!d->started)
        start();
    const AVRational timeBase = Ffmpeg::toAv(d->videoTimeBase);
    const double duration = d->durationSeconds.value_or(0.0);
    bool videoDone = false;
    bool audioDone = !d->audioEncoder;
    double videoSeconds = 0;
    if (d->audioEncoder)
        d->audioEncoder->padTo(d->audioLeadSamples);

    while (!videoDone || !audioDone) {
        d->cancel.throwIfCancelled();
        const double audioSeconds = audioDone ? 0.0 : double(d->audioEncoder->position()) / d->audioEncoder->sampleRate();
        if (!videoDone && (audioDone || videoSeconds <= audioSeconds)) {
            std::optional<VideoFrame> frame = d->video->next();
            if (!frame) {
                d->videoEncoder->flush();
                videoDone = true;
                continue;
            }
            Ffmpeg::FramePtr shifted = Ffmpeg::makeFrame();
            if (!shifted || av_frame_ref(shifted.get(), Ffmpeg::frameOf(*frame)) < 0)
                throw std::bad_alloc();
            shifted->pts -= d->videoOffsetTicks;
            const int64_t shown = frame->duration().value > 0 ? frame->duration().value : d->defaultFrameTicks;
            d->videoEncoder->encode(shifted.get(), timeBase, shown);
            videoSeconds = double(shifted->pts) * d->videoTimeBase.toDouble();
            if (progress && duration > 0)
                progress(std::clamp(videoSeconds / duration, 0.0, 0.99));
        } else {
            std::optional<AudioBuffer> buffer = d->audioReader->nextAudioBuffer();
            if (!buffer) {
                d->audioEncoder->flush();
                audioDone = true;
                continue;
            }
            d->audioEncoder->append(Ffmpeg::frameOf(*buffer));
        }
    }
    d->muxer->finish();
    if (progress)
        progress(1.0);
}
