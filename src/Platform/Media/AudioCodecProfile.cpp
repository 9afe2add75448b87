/*
 * Opens a media file with FFmpeg, lets it probe the streams and sorts one track's codec and
 * profile into three cases. The cancel token is hooked into FFmpeg's blocking reads, so cancelling
 * also ends a read in progress.
 */
#include "Platform/Media/AudioCodecProfile.h"

#include "Platform/Core/CancelToken.h"
#include "Platform/Media/FfmpegHandles.h"
#include "Platform/Media/MediaError.h"

#include <QFile>

namespace {

// FFmpeg polls this during blocking input and output; a nonzero result makes the operation give
// up.
int interrupted(void *opaque)
{
    return static_cast<const CancelToken *>(opaque)->isCancelled() ? 1 : 0;
}

} // namespace

AacProfile aacProfile(const QString &path, int trackIndex, const CancelToken &cancel)
{
    const QString operation = QStringLiteral("probe audio profile");
    // Allocated here rather than by the open call, because the interrupt callback must be in place
    // before opening starts.
    AVFormatContext *raw = avformat_alloc_context();
    if (!raw)
        throw std::bad_alloc();
    raw->interrupt_callback.callback = &interrupted;
    raw->interrupt_callback.opaque = const_cast<CancelToken *>(&cancel);
    // avformat_open_input frees the context itself when it fails.
    int status = avformat_open_input(&raw, QFile::encodeName(path).constData(), nullptr, nullptr);
    cancel.throwIfCancelled();
    if (status < 0)
        throw MediaError(MediaError::Stage::open, path, operation, Ffmpeg::errorText(status));
    const Ffmpeg::InputPtr input(raw);
    status = avformat_find_stream_info(input.get(), nullptr);
    // Asked before `status`, since an interrupted probe also returns an error and would otherwise
    // be reported as a broken file.
    cancel.throwIfCancelled();
    if (status < 0)
        throw MediaError(MediaError::Stage::open, path, operation, Ffmpeg::errorText(status));
    // With two streams, the indexes 0 and 1 pass and 2 is refused.
    if (trackIndex < 0 || trackIndex >= int(input->nb_streams))
        throw MediaError(MediaError::Stage::open, path, operation, QStringLiteral("no track %1").arg(trackIndex));

    const AVCodecParameters *parameters = input->streams[trackIndex]->codecpar;
    if (parameters->codec_id != AV_CODEC_ID_AAC)
        return AacProfile::notAac;
    // An unknown profile also counts as `other`, so `low` means that AAC-LC was positively
    // reported.
    return parameters->profile == FF_PROFILE_AAC_LOW ? AacProfile::low : AacProfile::other;
}
