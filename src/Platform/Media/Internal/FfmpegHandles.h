#pragma once

// One owner per FFmpeg object. Internal to Platform/Media: include only from .cpp files of this layer.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <memory>

namespace Ffmpeg {

struct InputCloser {
    void operator()(AVFormatContext *context) const { avformat_close_input(&context); }
};
using InputPtr = std::unique_ptr<AVFormatContext, InputCloser>;

/// An output context; closes its file (when the muxer opened one) and frees the context.
struct OutputCloser {
    void operator()(AVFormatContext *context) const
    {
        if (context->oformat && !(context->oformat->flags & AVFMT_NOFILE))
            avio_closep(&context->pb);
        avformat_free_context(context);
    }
};
using OutputPtr = std::unique_ptr<AVFormatContext, OutputCloser>;

/// An output context whose `pb` the caller owns (an in-memory buffer): frees the context alone.
struct MuxerFree {
    void operator()(AVFormatContext *context) const { avformat_free_context(context); }
};
using MuxerPtr = std::unique_ptr<AVFormatContext, MuxerFree>;

/// An in-memory output (avio_open_dyn_buf). `takeBytes` closes it and hands its contents over; otherwise
/// they are freed with it.
struct DynamicBufferFree {
    void operator()(AVIOContext *io) const
    {
        uint8_t *data = nullptr;
        avio_close_dyn_buf(io, &data);
        av_free(data);
    }
};
using DynamicBufferPtr = std::unique_ptr<AVIOContext, DynamicBufferFree>;

/// Closes `buffer` and returns what was written into it.
inline QByteArray takeBytes(DynamicBufferPtr buffer)
{
    uint8_t *data = nullptr;
    const int size = avio_close_dyn_buf(buffer.release(), &data);
    QByteArray bytes(reinterpret_cast<const char *>(data), std::max(size, 0));
    av_free(data);
    return bytes;
}

struct CodecContextFree {
    void operator()(AVCodecContext *context) const { avcodec_free_context(&context); }
};
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextFree>;

struct FrameFree {
    void operator()(AVFrame *frame) const { av_frame_free(&frame); }
};
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;

struct PacketFree {
    void operator()(AVPacket *packet) const { av_packet_free(&packet); }
};
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;

struct CodecParametersFree {
    void operator()(AVCodecParameters *parameters) const { avcodec_parameters_free(&parameters); }
};
using CodecParametersPtr = std::unique_ptr<AVCodecParameters, CodecParametersFree>;

struct SwsFree {
    void operator()(SwsContext *context) const { sws_freeContext(context); }
};
using SwsPtr = std::unique_ptr<SwsContext, SwsFree>;

struct SwrFree {
    void operator()(SwrContext *context) const { swr_free(&context); }
};
using SwrPtr = std::unique_ptr<SwrContext, SwrFree>;

struct FilterGraphFree {
    void operator()(AVFilterGraph *graph) const { avfilter_graph_free(&graph); }
};
using FilterGraphPtr = std::unique_ptr<AVFilterGraph, FilterGraphFree>;

/// The open ends of a filter chain being parsed (avfilter_graph_parse_ptr takes and gives back the lists).
struct InOutFree {
    void operator()(AVFilterInOut *inOut) const { avfilter_inout_free(&inOut); }
};
using InOutPtr = std::unique_ptr<AVFilterInOut, InOutFree>;

inline FramePtr makeFrame() { return FramePtr(av_frame_alloc()); }
inline PacketPtr makePacket() { return PacketPtr(av_packet_alloc()); }

/// FFmpeg's own text for an error code (av_strerror; av_err2str is C-only).
inline QString errorText(int code)
{
    char buffer[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buffer, sizeof buffer);
    return QString::fromUtf8(buffer);
}

/// The system's error number behind an FFmpeg error code (AVERROR(ENOSPC) gives ENOSPC), or 0 for FFmpeg's
/// own codes (AVERROR_EOF, AVERROR_INVALIDDATA, …), which lie far below the system's numbers.
inline int errorNumber(int code)
{
    return code < 0 && code > -4096 ? -code : 0;
}

} // namespace Ffmpeg
