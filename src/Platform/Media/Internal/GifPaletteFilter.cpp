#include "Platform/Media/Internal/GifPaletteFilter.h"

#include "Platform/Media/MediaError.h"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
}

namespace Ffmpeg {

QString GifPaletteFilter::chain()
{
    return QStringLiteral("split[a][b];[a]palettegen=stats_mode=single[p];"
                          "[b][p]paletteuse=dither=sierra2_4a:diff_mode=rectangle:new=1");
}

GifPaletteFilter::GifPaletteFilter(QSize size, QString path) : m_path(std::move(path))
{
    m_graph.reset(avfilter_graph_alloc());
    if (!m_graph)
        throw std::bad_alloc();
    const QByteArray arguments = QStringLiteral("video_size=%1x%2:pix_fmt=%3:time_base=1/100:pixel_aspect=1/1")
                                     .arg(size.width()).arg(size.height()).arg(int(AV_PIX_FMT_BGRA))
                                     .toLatin1();
    int result = avfilter_graph_create_filter(&m_source, avfilter_get_by_name("buffer"), "in",
                                              arguments.constData(), nullptr, m_graph.get());
    if (result < 0)
        fail(QStringLiteral("create GIF picture source"), result);
    result = avfilter_graph_create_filter(&m_sink, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr,
                                          m_graph.get());
    if (result < 0)
        fail(QStringLiteral("create GIF picture sink"), result);

    InOutPtr outputs(avfilter_inout_alloc());
    InOutPtr inputs(avfilter_inout_alloc());
    if (!outputs || !inputs)
        throw std::bad_alloc();
    outputs->name = av_strdup("in");
    outputs->filter_ctx = m_source;
    inputs->name = av_strdup("out");
    inputs->filter_ctx = m_sink;

    const QByteArray text = chain().toLatin1();
    AVFilterInOut *inputsRaw = inputs.release();
    AVFilterInOut *outputsRaw = outputs.release();
    result = avfilter_graph_parse_ptr(m_graph.get(), text.constData(), &inputsRaw, &outputsRaw, nullptr);
    inputs.reset(inputsRaw);
    outputs.reset(outputsRaw);
    if (result < 0)
        fail(QStringLiteral("parse GIF palette chain"), result);
    result = avfilter_graph_config(m_graph.get(), nullptr);
    if (result < 0)
        fail(QStringLiteral("configure GIF palette chain"), result);
}

void GifPaletteFilter::fail(const QString &operation, int code) const
{
    throw MediaError(MediaError::Stage::filter, m_path, operation, errorText(code));
}

void GifPaletteFilter::push(const AVFrame *frame)
{
    const int result = av_buffersrc_add_frame_flags(m_source, const_cast<AVFrame *>(frame), AV_BUFFERSRC_FLAG_KEEP_REF);
    if (result < 0)
        fail(QStringLiteral("map GIF picture"), result);
}

void GifPaletteFilter::finish()
{
    const int result = av_buffersrc_add_frame_flags(m_source, nullptr, 0);
    if (result < 0)
        fail(QStringLiteral("finish GIF pictures"), result);
}

FramePtr GifPaletteFilter::pull()
{
    FramePtr frame = makeFrame();
    if (!frame)
        throw std::bad_alloc();
    const int result = av_buffersink_get_frame(m_sink, frame.get());
    if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
        return {};
    if (result < 0)
        fail(QStringLiteral("map GIF picture"), result);
    return frame;
}

} // namespace Ffmpeg
