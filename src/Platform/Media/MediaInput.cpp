/*
 * Opens local media files with FFmpeg and turns what the demuxer knows into the plain values of a
 * MediaAsset. openInput() checks the file, opens it, completes the stream information from the
 * cache or by probing, and returns an Input that owns the context together with the cancel token
 * its interrupt callback polls. describe() then copies tracks, duration and metadata out of that
 * context, so the asset does not depend on the open file. Failed FFmpeg calls go through fail(),
 * which tells cancelling from real errors.
 */
#include "Platform/Media/Internal/MediaInternals.h"
#include "Platform/Media/Internal/ProbeCache.h"

extern "C" {
#include <libavutil/display.h>
#include <libavutil/pixdesc.h>
}

#include <QFileInfo>

#include <cmath>
#include <mutex>

namespace Ffmpeg {

namespace {

// FFmpeg calls this while it blocks; a non-zero result makes the blocked call give up, usually
// with AVERROR_EXIT, which fail() turns into Cancelled.
int interruptRequested(void *opaque)
{
    return static_cast<const CancelToken *>(opaque)->isCancelled() ? 1 : 0;
}

TrackKind kindOf(AVMediaType type)
{
    switch (type) {
    case AVMEDIA_TYPE_VIDEO: return TrackKind::video;
    case AVMEDIA_TYPE_AUDIO: return TrackKind::audio;
    case AVMEDIA_TYPE_SUBTITLE: return TrackKind::subtitle;
    case AVMEDIA_TYPE_DATA: return TrackKind::data;
    case AVMEDIA_TYPE_ATTACHMENT: return TrackKind::attachment;
    default: return TrackKind::unknown;
    }
}

std::optional<QString> name(const char *text)
{
    if (!text)
        return std::nullopt;
    return QString::fromLatin1(text);
}

QString tagText(uint32_t tag)
{
    if (tag == 0)
        return {};
    QString text;
    // The first character sits in the lowest byte: 0x31637661 reads as "avc1". A single byte
    // outside printable ASCII drops the whole text.
    for (int shift = 0; shift < 32; shift += 8) {
        const char c = char((tag >> shift) & 0xFF);
        if (c < 0x20 || c > 0x7E)
            return {};
        text += QLatin1Char(c);
    }
    return text;
}

/// The display matrix's clockwise rotation, snapped to a quarter turn, and whether it mirrors.
std::pair<int, bool> rotationOf(const AVStream *stream)
{
    size_t size = 0;
    const uint8_t *data = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    // The matrix is nine 32-bit integers; shorter side data would be read past its end.
    if (!data || size < 9 * sizeof(int32_t))
        return {0, false};
    const auto *matrix = reinterpret_cast<const int32_t *>(data);
    const double counterClockwise = av_display_rotation_get(matrix);
    if (std::isnan(counterClockwise))
        return {0, false};
    // The matrix's determinant is negative when it mirrors the picture.
    const double a = matrix[0] / 65536.0, b = matrix[1] / 65536.0;
    // Entries 0, 1, 3 and 4 are the part that rotates and scales, stored as 16.16 fixed point;
    // entry 2 belongs to another column and is left out.
    const double c = matrix[3] / 65536.0, d = matrix[4] / 65536.0;
    const bool mirrored = (a * d - b * c) < 0;
    // FFmpeg's angle is counterclockwise, hence the minus sign: 90 becomes −90, and the next line
    // brings it into 0…359 as 270. An angle of 88 snaps to the same quarter turn.
    int degrees = int(std::lround(-counterClockwise / 90.0)) * 90;
    degrees = ((degrees % 360) + 360) % 360;
    return {degrees, mirrored};
}

MediaTrack trackOf(const AVStream *stream)
{
    const AVCodecParameters *par = stream->codecpar;
    MediaTrack track;
    track.index = stream->index;
    track.kind = kindOf(par->codec_type);
    track.codecName = QString::fromLatin1(avcodec_get_name(par->codec_id));
    track.codecTag = par->codec_tag;
    if (const char *profile = avcodec_profile_name(par->codec_id, par->profile))
        track.profileName = QString::fromLatin1(profile);
    track.codecTagText = tagText(par->codec_tag);
    track.timeBase = fromAv(stream->time_base);
    // AV_NOPTS_VALUE is an ordinary, hugely negative integer, so it must not get through as a tick
    // count. An unknown start or length stays absent instead.
    if (stream->start_time != AV_NOPTS_VALUE)
        track.startTicks = stream->start_time;
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        track.durationTicks = stream->duration;
    track.bitRate = par->bit_rate;
    track.isDefault = stream->disposition & AV_DISPOSITION_DEFAULT;
    track.isAttachedPicture = stream->disposition & AV_DISPOSITION_ATTACHED_PIC;

    if (par->codec_type == AVMEDIA_TYPE_VIDEO) {
        track.codedSize = QSize(par->width, par->height);
        // The container's aspect ratio and average frame rate win where they are set; a zero
        // numerator means unset and selects the fallback.
        track.sampleAspectRatio = fromAv(stream->sample_aspect_ratio.num ? stream->sample_aspect_ratio
                                                                         : par->sample_aspect_ratio);
        track.frameRate = fromAv(stream->avg_frame_rate.num ? stream->avg_frame_rate : stream->r_frame_rate);
        const auto [degrees, mirrored] = rotationOf(stream);
        track.rotationDegrees = degrees;
        track.mirrored = mirrored;
        // A quarter turn swaps the sides: 1920×1080 turned by 90 degrees is shown as 1080×1920.
        track.displaySize = (degrees == 90 || degrees == 270) ? track.codedSize.transposed() : track.codedSize;
        // FFmpeg has names for the unspecified and reserved values as well. Without these checks
        // such a name would pass for a real colour tag.
        if (par->color_primaries != AVCOL_PRI_UNSPECIFIED && par->color_primaries != AVCOL_PRI_RESERVED
            && par->color_primaries != AVCOL_PRI_RESERVED0)
            track.color.primaries = name(av_color_primaries_name(par->color_primaries));
        if (par->color_trc != AVCOL_TRC_UNSPECIFIED && par->color_trc != AVCOL_TRC_RESERVED
            && par->color_trc != AVCOL_TRC_RESERVED0)
            track.color.transfer = name(av_color_transfer_name(par->color_trc));
        if (par->color_space != AVCOL_SPC_UNSPECIFIED && par->color_space != AVCOL_SPC_RESERVED)
            track.color.matrix = name(av_color_space_name(par->color_space));
        if (par->color_range != AVCOL_RANGE_UNSPECIFIED)
            track.color.range = name(av_color_range_name(par->color_range));
        if (par->format >= 0)
            track.pixelFormatName = QString::fromLatin1(av_get_pix_fmt_name(AVPixelFormat(par->format)));
    } else if (par->codec_type == AVMEDIA_TYPE_AUDIO) {
        track.sampleRate = par->sample_rate;
        track.channels = par->ch_layout.nb_channels;
        if (par->format >= 0)
            track.sampleFormatName = QString::fromLatin1(av_get_sample_fmt_name(AVSampleFormat(par->format)));
    }
    return track;
}

/// True when the container keeps each track's whole codec configuration in its header and every track has
/// the basics a copy needs: a codec, a picture size, a sample rate and channels.
bool headerIsComplete(const AVFormatContext *context)
{
    const QByteArray format = context->iformat ? QByteArray(context->iformat->name) : QByteArray();
    // The demuxer's name can be a comma-separated list of formats, so only its beginning is
    // compared.
    const bool storesConfiguration = format.startsWith("mov,") || format.startsWith("matroska");
    if (!storesConfiguration || context->nb_streams == 0)
        return false;
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVCodecParameters *par = context->streams[i]->codecpar;
        // One track without a codec is enough to require a full probe, whatever its kind; size,
        // sample rate and channels matter only for video and audio.
        if (par->codec_id == AV_CODEC_ID_NONE)
            return false;
        if (par->codec_type == AVMEDIA_TYPE_VIDEO && (par->width <= 0 || par->height <= 0))
            return false;
        if (par->codec_type == AVMEDIA_TYPE_AUDIO && (par->sample_rate <= 0 || par->ch_layout.nb_channels <= 0))
            return false;
    }
    return true;
}

} // namespace

AVPixelFormat toAv(PixelFormat format)
{
    switch (format) {
    case PixelFormat::rgba: return AV_PIX_FMT_RGBA;
    case PixelFormat::bgra: return AV_PIX_FMT_BGRA;
    case PixelFormat::rgb24: return AV_PIX_FMT_RGB24;
    case PixelFormat::gray8: return AV_PIX_FMT_GRAY8;
    case PixelFormat::yuv420p: return AV_PIX_FMT_YUV420P;
    case PixelFormat::nv12: return AV_PIX_FMT_NV12;
    case PixelFormat::yuv420p10: return AV_PIX_FMT_YUV420P10LE;
    }
    return AV_PIX_FMT_NONE;
}

AVSampleFormat toAv(SampleFormat format)
{
    switch (format) {
    case SampleFormat::s16: return AV_SAMPLE_FMT_S16;
    case SampleFormat::s32: return AV_SAMPLE_FMT_S32;
    case SampleFormat::flt: return AV_SAMPLE_FMT_FLT;
    case SampleFormat::fltp: return AV_SAMPLE_FMT_FLTP;
    }
    return AV_SAMPLE_FMT_NONE;
}

void fail(const Input &input, MediaError::Stage stage, const QString &operation, int code)
{
    // The token is asked as well as the code, because a cancelled operation can surface as some
    // other error. This function always throws, so callers need no return after it.
    if (code == AVERROR_EXIT || (input.token && input.token->isCancelled()))
        throw Cancelled();
    throw MediaError(stage, input.path, operation, errorText(code));
}

void quietLibraryLog()
{
    // The log level is global to the process. It is set once even when several threads open files
    // together, and later opens do not set it again.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
}

Input openInput(const QString &path, const CancelToken &cancel, Probe probe)
{
    quietLibraryLog();
    cancel.throwIfCancelled();
    Input input;
    input.path = path;
    // The token sits on the heap because the context keeps a raw pointer to it. Its address stays
    // the same when the Input is moved to the caller, and it has to live as long as the context
    // does.
    input.token = std::make_unique<CancelToken>(cancel);

    const QFileInfo info(path);
    // isFile() is also false for a directory, which therefore gets the same message as a missing
    // file.
    if (!info.isFile())
        throw MediaError(MediaError::Stage::open, path, QStringLiteral("open input"),
                         QStringLiteral("no such file"));
    if (info.size() == 0)
        throw MediaError(MediaError::Stage::open, path, QStringLiteral("open input"),
                         QStringLiteral("the file is empty"));

    AVFormatContext *raw = avformat_alloc_context();
    if (!raw)
        throw std::bad_alloc();
    // Set before avformat_open_input() so that opening and probing can be interrupted too, not
    // only later reads.
    raw->interrupt_callback.callback = &interruptRequested;
    raw->interrupt_callback.opaque = input.token.get();

    // The name is given with the file: scheme so that nothing in it can select another protocol, and only
    // local files may be opened (a playlist inside a file must not reach the network).
    AVDictionary *options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const QByteArray url = "file:" + QFileInfo(path).absoluteFilePath().toUtf8();
    const int opened = avformat_open_input(&raw, url.constData(), nullptr, &options);
    // FFmpeg hands back the options it did not use. They are freed before the result is checked
    // because fail() throws.
    av_dict_free(&options);
    if (opened < 0) // avformat_open_input freed the context
        fail(input, MediaError::Stage::open, QStringLiteral("open input"), opened);
    // From here the Input owns the context and frees it on every later throw; raw is only a
    // shorthand for it.
    input.context.reset(raw);

    // The order matters: the cache is asked only when the caller accepts a header-only open and
    // the header itself is complete. In every other case, or when restoring fails, the streams are
    // probed by reading packets.
    const bool restored = probe == Probe::headerWhenComplete && headerIsComplete(raw) && ProbeCache::restore(path, raw);
    if (!restored) {
        const int found = avformat_find_stream_info(raw, nullptr);
        if (found < 0)
            fail(input, MediaError::Stage::open, QStringLiteral("read stream information"), found);
        ProbeCache::remember(path, raw);
    }
    // Catches a cancel that arrived while probing still ended without an error.
    cancel.throwIfCancelled();

    bool hasMedia = false;
    for (unsigned i = 0; i < raw->nb_streams; ++i) {
        const AVCodecParameters *par = raw->streams[i]->codecpar;
        // A track whose codec is unknown does not count, so a file with only such tracks, or only
        // subtitles and data, is refused below.
        if ((par->codec_type == AVMEDIA_TYPE_VIDEO || par->codec_type == AVMEDIA_TYPE_AUDIO)
            && par->codec_id != AV_CODEC_ID_NONE)
            hasMedia = true;
    }
    if (!hasMedia)
        throw MediaError(MediaError::Stage::open, path, QStringLiteral("open input"),
                         QStringLiteral("no audio or video track"));
    return input;
}

MediaAsset describe(const Input &input)
{
    const AVFormatContext *context = input.context.get();
    auto data = std::make_shared<MediaAsset::Private>();
    data->path = input.path;
    data->formatName = QString::fromLatin1(context->iformat ? context->iformat->name : "");
    // Tracks are appended in stream order, so a track's position in the list matches its FFmpeg
    // index.
    for (unsigned i = 0; i < context->nb_streams; ++i)
        data->tracks << trackOf(context->streams[i]);
    if (context->duration != AV_NOPTS_VALUE && context->duration > 0) {
        data->duration = MediaTime{context->duration, Rational{1, AV_TIME_BASE}};
    } else {
        for (const MediaTrack &track : std::as_const(data->tracks)) {
            if (!track.durationTicks)
                continue;
            // Lengths are brought to microseconds before the longest is kept: 90000 ticks of
            // 1/90000 become 1000000, and a track of 1.5 s then replaces it with 1500000. If no
            // track states a length, the duration stays absent.
            const MediaTime length = MediaTime{*track.durationTicks, track.timeBase}.rescaled({1, AV_TIME_BASE});
            if (!data->duration || length > *data->duration)
                data->duration = length;
        }
    }
    const AVDictionaryEntry *entry = nullptr;
    // Passing the previous entry back makes av_dict_get() go on after it; null starts the walk and
    // also ends it.
    while ((entry = av_dict_get(context->metadata, "", entry, AV_DICT_IGNORE_SUFFIX)))
        data->metadata << std::pair{QString::fromUtf8(entry->key), QString::fromUtf8(entry->value)};
    return MediaAsset(std::move(data));
}

} // namespace Ffmpeg
