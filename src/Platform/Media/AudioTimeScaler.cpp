/*
 * Speeds audio up or down by running it through a libavfilter graph that the constructor builds
 * once: a buffer source, the tempo or resampling chain, a format stage and a buffer sink. Callers
 * alternate `push` and `pull`, then call `finish` once and pull until nothing is left; a push
 * after that throws. The graph and a running count of the sample frames fed are the state shared
 * between the calls. Each libavfilter failure ends in a MediaError that carries the source's path.
 */
#include "Platform/Media/AudioTimeScaler.h"

#include "Platform/Media/MediaError.h"
#include "Platform/Media/Internal/MediaInternals.h"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/channel_layout.h>
}

#include <cmath>

namespace {

/// One atempo stage takes factors from 0.5 to 2.
constexpr double atempoMin = 0.5;
constexpr double atempoMax = 2.0;

} // namespace

struct AudioTimeScaler::Private {
    QString path;
    int sampleRate = 44100;
    int channels = 2;
    Ffmpeg::FilterGraphPtr graph;
    AVFilterContext *source = nullptr; // owned by graph
    AVFilterContext *sink = nullptr;   // owned by graph
    // Sample frames fed so far, which is also the timestamp of the next block in ticks of
    // 1/sampleRate.
    std::int64_t pushed = 0;

    // A `code` of 0 stands for a failed allocation, where libav gives no error code to translate.
    [[noreturn]] void fail(const QString &operation, int code) const
    {
        throw MediaError(MediaError::Stage::filter, path, operation,
                         code ? Ffmpeg::errorText(code) : QStringLiteral("out of memory"));
    }
};

QString AudioTimeScaler::filterChain(double speed, AudioTimePitchAlgorithm algorithm, int sampleRate)
{
    if (algorithm == AudioTimePitchAlgorithm::varispeed) {
        // 48000 Hz at speed 1.5 is relabelled as 72000 Hz and then resampled to 48000. The rate is
        // a whole number, kept at 1 or more for tiny speeds.
        const long long stretched = std::llround(double(sampleRate) * speed);
        return QStringLiteral("asetrate=%1,aresample=%2").arg(std::max(1LL, stretched)).arg(sampleRate);
    }
    QStringList stages;
    // Splits the speed into factors whose product is the speed. 5 gives 2, 2 and 1.25; 0.2 gives
    // 0.5, 0.5 and 0.8.
    double rest = speed;
    while (rest > atempoMax) {
        stages << QStringLiteral("atempo=2");
        rest /= atempoMax;
    }
    // Needs a speed above 0, since dividing 0 by 0.5 would never end the loop.
    while (rest < atempoMin) {
        stages << QStringLiteral("atempo=0.5");
        rest /= atempoMin;
    }
    // Written even when it is 1, so the chain is never empty and the format stage can be appended
    // after a comma.
    stages << QStringLiteral("atempo=%1").arg(rest, 0, 'g', 12);
    return stages.join(QLatin1Char(','));
}

AudioTimeScaler::AudioTimeScaler(double speed, AudioTimePitchAlgorithm algorithm, int sampleRate, int channels,
                                 QString path)
    : d(std::make_unique<Private>())
{
    d->path = std::move(path);
    d->sampleRate = sampleRate;
    d->channels = channels;
    d->graph.reset(avfilter_graph_alloc());
    if (!d->graph)
        d->fail(QStringLiteral("allocate audio filter graph"), 0);
    // Set before any filter is added, as libavfilter asks.
    d->graph->nb_threads = 1;

    AVChannelLayout layout{};
    av_channel_layout_default(&layout, channels);
    char layoutName[64] = {};
    av_channel_layout_describe(&layout, layoutName, sizeof layoutName);
    av_channel_layout_uninit(&layout);

    // With a time base of 1/rate, a timestamp is simply a sample count, which `push` relies on.
    const QByteArray arguments = QStringLiteral("time_base=1/%1:sample_rate=%1:sample_fmt=fltp:channel_layout=%2")
                                     .arg(sampleRate).arg(QString::fromLatin1(layoutName)).toLatin1();
    int result = avfilter_graph_create_filter(&d->source, avfilter_get_by_name("abuffer"), "in",
                                              arguments.constData(), nullptr, d->graph.get());
    if (result < 0)
        d->fail(QStringLiteral("create audio filter source"), result);
    result = avfilter_graph_create_filter(&d->sink, avfilter_get_by_name("abuffersink"), "out", nullptr, nullptr,
                                          d->graph.get());
    if (result < 0)
        d->fail(QStringLiteral("create audio filter sink"), result);

    // The chain ends in the input's own format, so that blocks can be mixed as they come.
    const QByteArray chain = (filterChain(speed, algorithm, sampleRate)
                              + QStringLiteral(",aformat=sample_fmts=fltp:sample_rates=%1:channel_layouts=%2")
                                    .arg(sampleRate).arg(QString::fromLatin1(layoutName)))
                                 .toLatin1();
    // Named from the outside of the chain: the source's output feeds the chain's open input, and
    // the chain's open output feeds the sink.
    Ffmpeg::InOutPtr outputs(avfilter_inout_alloc());
    Ffmpeg::InOutPtr inputs(avfilter_inout_alloc());
    if (!outputs || !inputs)
        d->fail(QStringLiteral("allocate audio filter links"), 0);
    // Duplicated because libavfilter frees the name together with the link.
    outputs->name = av_strdup("in");
    outputs->filter_ctx = d->source;
    inputs->name = av_strdup("out");
    inputs->filter_ctx = d->sink;
    // Parsing may free or replace both lists, so ownership is given up before the call and taken
    // back before the result is checked. What is left is then freed even when `fail` throws.
    AVFilterInOut *inputsRaw = inputs.release();
    AVFilterInOut *outputsRaw = outputs.release();
    result = avfilter_graph_parse_ptr(d->graph.get(), chain.constData(), &inputsRaw, &outputsRaw, nullptr);
    inputs.reset(inputsRaw);
    outputs.reset(outputsRaw);
    if (result < 0)
        d->fail(QStringLiteral("parse audio filter chain"), result);
    result = avfilter_graph_config(d->graph.get(), nullptr);
    if (result < 0)
        d->fail(QStringLiteral("configure audio filter graph"), result);
}

// Defaulted here because destroying the unique_ptr needs the complete Private. A moved-from scaler
// has no Private left and may only be destroyed or assigned to.
AudioTimeScaler::AudioTimeScaler(AudioTimeScaler &&) noexcept = default;
AudioTimeScaler &AudioTimeScaler::operator=(AudioTimeScaler &&) noexcept = default;
AudioTimeScaler::~AudioTimeScaler() = default;

void AudioTimeScaler::push(const AudioBuffer &buffer)
{
    if (buffer.isNull() || buffer.frameCount() == 0)
        return;
    // A new reference to the same samples, so that setting the timestamp leaves the caller's block
    // alone.
    Ffmpeg::FramePtr frame = Ffmpeg::makeFrame();
    if (!frame || av_frame_ref(frame.get(), Ffmpeg::frameOf(buffer)) < 0)
        d->fail(QStringLiteral("reference audio block"), 0);
    // The filters see one continuous stream, whatever the blocks' own times.
    frame->pts = d->pushed;
    // Blocks of 1024 sample frames are stamped 0, 1024, 2048 and so on, without gaps.
    d->pushed += frame->nb_samples;
    const int result = av_buffersrc_add_frame_flags(d->source, frame.get(), AV_BUFFERSRC_FLAG_KEEP_REF);
    if (result < 0)
        d->fail(QStringLiteral("feed audio filter"), result);
}

void AudioTimeScaler::finish()
{
    // A null frame marks the end of the stream; being told that it has already ended is no error.
    const int result = av_buffersrc_add_frame_flags(d->source, nullptr, 0);
    if (result < 0 && result != AVERROR_EOF)
        d->fail(QStringLiteral("end audio filter input"), result);
}

std::optional<AudioBuffer> AudioTimeScaler::pull()
{
    Ffmpeg::FramePtr frame = Ffmpeg::makeFrame();
    if (!frame)
        d->fail(QStringLiteral("allocate audio block"), 0);
    // Nothing means either that more input is needed or that the stream is drained. Only the
    // caller can tell which, by whether it has called `finish`.
    const int result = av_buffersink_get_frame(d->sink, frame.get());
    if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
        return std::nullopt;
    if (result < 0)
        d->fail(QStringLiteral("run audio filter"), result);
    return Ffmpeg::wrapAudio(std::move(frame), Rational{1, d->sampleRate});
}
