/*
 * Runs pictures through an FFmpeg filter chain given as text. The graph is built from the first
 * pushed picture, because its source needs the size and pixel format, and rebuilt when these
 * change. Callers push a picture, pull until nothing comes back, and after the last one call
 * `finish` and pull again for what the filters held back. The source and sink pointers belong to
 * the graph and are valid only while it lives.
 */
#include "Platform/Media/Internal/VideoFilterPipeline.h"

#include "Platform/Media/MediaError.h"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
}

namespace Ffmpeg {

VideoFilterPipeline::VideoFilterPipeline(QString chain, QString path)
    : m_chain(std::move(chain)), m_path(std::move(path))
{
}

// Replacing the graph discards pictures still inside the old one, so pull them before pushing a
// picture of another size or format.
void VideoFilterPipeline::configure(const AVFrame *frame, AVRational timeBase)
{
    // Code 0 stands for a failed allocation. Without a graph, `pull` returns nothing and the next
    // `push` configures afresh.
    const auto failed = [this](const QString &operation, int code) {
        m_graph.reset();
        throw MediaError(MediaError::Stage::filter, m_path, operation,
                         code ? errorText(code) : QStringLiteral("out of memory"));
    };
    m_graph.reset(avfilter_graph_alloc());
    if (!m_graph)
        failed(QStringLiteral("allocate filter graph"), 0);
    // Must come before any filter is added.
    m_graph->nb_threads = 1;

    // A numerator of 0 means the aspect is unknown; square pixels are assumed.
    const AVRational aspect = frame->sample_aspect_ratio.num ? frame->sample_aspect_ratio : AVRational{1, 1};
    const QByteArray arguments = QStringLiteral("video_size=%1x%2:pix_fmt=%3:time_base=%4/%5:pixel_aspect=%6/%7")
                                     .arg(frame->width).arg(frame->height).arg(frame->format)
                                     .arg(timeBase.num).arg(timeBase.den).arg(aspect.num).arg(aspect.den)
                                     .toLatin1();
    int result = avfilter_graph_create_filter(&m_source, avfilter_get_by_name("buffer"), "in",
                                              arguments.constData(), nullptr, m_graph.get());
    if (result < 0)
        failed(QStringLiteral("create filter source"), result);
    result = avfilter_graph_create_filter(&m_sink, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr,
                                          m_graph.get());
    if (result < 0)
        failed(QStringLiteral("create filter sink"), result);

    InOutPtr outputs(avfilter_inout_alloc());
    InOutPtr inputs(avfilter_inout_alloc());
    if (!outputs || !inputs)
        failed(QStringLiteral("allocate filter links"), 0);
    // The names are seen from the chain: its open input "in" is fed by the source's output, so the
    // source is listed under outputs and the sink under inputs. Each name is a separate allocation
    // because freeing the link frees it.
    outputs->name = av_strdup("in");
    outputs->filter_ctx = m_source;
    outputs->pad_idx = 0;
    inputs->name = av_strdup("out");
    inputs->filter_ctx = m_sink;
    inputs->pad_idx = 0;

    // FFmpeg's "null" filter passes pictures through, so an empty chain still gives a valid graph.
    const QByteArray chain = (m_chain.isEmpty() ? QStringLiteral("null") : m_chain).toLatin1();
    // Parsing consumes the lists and updates the pointers, so ownership is given up first and
    // whatever remains is taken back, before the error check can throw.
    AVFilterInOut *inputsRaw = inputs.release();
    AVFilterInOut *outputsRaw = outputs.release();
    result = avfilter_graph_parse_ptr(m_graph.get(), chain.constData(), &inputsRaw, &outputsRaw, nullptr);
    inputs.reset(inputsRaw);
    outputs.reset(outputsRaw);
    if (result < 0)
        failed(QStringLiteral("parse filter chain \"%1\"").arg(m_chain), result);
    // Connects and checks the links and settles their formats; no picture may enter before this.
    result = avfilter_graph_config(m_graph.get(), nullptr);
    if (result < 0)
        failed(QStringLiteral("configure filter chain \"%1\"").arg(m_chain), result);

    m_width = frame->width;
    m_height = frame->height;
    m_format = frame->format;
    m_finished = false;
}

// `timeBase` is read only when the graph is built, and a change in it alone rebuilds nothing, so
// keep it constant.
void VideoFilterPipeline::push(const AVFrame *frame, AVRational timeBase)
{
    if (!m_graph || frame->width != m_width || frame->height != m_height || frame->format != m_format)
        configure(frame, timeBase);
    FramePtr reference = makeFrame();
    if (!reference || av_frame_ref(reference.get(), frame) < 0)
        throw std::bad_alloc();
    // With KEEP_REF the source takes its own reference, and ours is released on return.
    const int result = av_buffersrc_add_frame_flags(m_source, reference.get(), AV_BUFFERSRC_FLAG_KEEP_REF);
    if (result < 0)
        throw MediaError(MediaError::Stage::filter, m_path, QStringLiteral("filter picture"), errorText(result));
}

void VideoFilterPipeline::finish()
{
    if (m_graph && !m_finished) {
        const int result = av_buffersrc_add_frame_flags(m_source, nullptr, 0);
        // Set before the check, so that a repeated call does not signal the end twice, even after
        // an error.
        m_finished = true;
        if (result < 0)
            throw MediaError(MediaError::Stage::filter, m_path, QStringLiteral("finish filtering"), errorText(result));
    }
}

// One push may yield no picture or several. An empty result means either that more input is needed
// or that the stream has ended; the caller knows which from having called `finish`.
FramePtr VideoFilterPipeline::pull()
{
    if (!m_graph)
        return {};
    FramePtr frame = makeFrame();
    if (!frame)
        throw std::bad_alloc();
    const int result = av_buffersink_get_frame(m_sink, frame.get());
    if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
        return {};
    if (result < 0)
        throw MediaError(MediaError::Stage::filter, m_path, QStringLiteral("filter picture"), errorText(result));
    return frame;
}

} // namespace Ffmpeg
