#include "Tools/Shared/SourceMedia.h"

#include "Engine/ToolError.h"
#include "Model/FileItem.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Media/ExportSession.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaReader.h"
#include "Tools/Shared/ExportDriver.h"

#include <functional>

namespace SourceMedia {
namespace {

/// FFmpeg reads a single picture through its image demuxers: "image2" and the "…_pipe" family (png_pipe,
/// jpeg_pipe, webp_pipe, …). Such a file shows one frame and is no video to edit.
bool isStillPicture(const MediaAsset &asset)
{
    const QString format = asset.formatName();
    return format == QLatin1String("image2") || format.endsWith(QLatin1String("_pipe"));
}

MediaError noLength(const QString &path)
{
    return MediaError(MediaError::Stage::read, path, QStringLiteral("read duration"),
                      QStringLiteral("the file states no length"));
}

/// The item's probed duration when above 0; else the probe has not reported yet, or failed, and `measure`
/// asks the file itself.
double probedOr(const FileItem &item, const std::function<double(const QString &path)> &measure)
{
    if (item.durationSeconds && *item.durationSeconds > 0)
        return *item.durationSeconds;
    return measure(item.url.toLocalFile());
}

/// The stage names the media layer gives a source it cannot open or read (MediaError::Stage open, read).
bool isReadingStage(const QString &stage)
{
    return stage == QLatin1String("open") || stage == QLatin1String("read");
}

} // namespace

QString unreadableVideo()
{
    return QStringLiteral("Pellovane couldn't read this video.");
}

QString unreadableAudio()
{
    return QStringLiteral("Pellovane couldn't read this audio.");
}

MediaAsset open(const QString &path, const QString &unreadable, const CancelToken &cancel)
{
    try {
        return MediaAsset::open(path, cancel);
    } catch (const MediaError &error) {
        throw ToolError(unreadable, error);
    }
}

Video openVideo(const QString &path, const QString &noVideo, const QString &unreadable, const CancelToken &cancel)
{
    MediaAsset asset = open(path, unreadable, cancel);
    const std::optional<MediaTrack> track = asset.firstTrack(TrackKind::video);
    if (!track || isStillPicture(asset))
        throw ToolError(noVideo);
    const std::optional<MediaTime> duration = asset.duration();
    if (!duration || duration->value <= 0)
        throw ToolError(unreadable, noLength(path));
    // A header can describe a track whose data is gone: at least its first stored frame must be there.
    try {
        MediaReader packets = MediaReader::packets(path, track->index, cancel);
        if (!packets.nextPacket())
            throw MediaError(MediaError::Stage::read, path, QStringLiteral("read first video frame"),
                             QStringLiteral("the video track holds no frame"));
    } catch (const MediaError &error) {
        throw ToolError(unreadable, error);
    }
    return Video{std::move(asset), *track, *duration};
}

double durationSeconds(const FileItem &item, const QString &unreadable, const CancelToken &cancel)
{
    return probedOr(item, [&](const QString &path) {
        const std::optional<MediaTime> duration = open(path, unreadable, cancel).duration();
        if (!duration || duration->value <= 0)
            throw ToolError(unreadable, noLength(path));
        return duration->seconds();
    });
}

double videoDurationSeconds(const FileItem &item, const QString &noVideo, const QString &unreadable,
                            const CancelToken &cancel)
{
    return probedOr(item, [&](const QString &path) {
        return openVideo(path, noVideo, unreadable, cancel).duration.seconds();
    });
}

void runExport(ExportSession &session, const ProgressCallback &progress, const CancelToken &cancel,
               const QString &failureSentence, const QString &unreadable)
{
    try {
        ExportDriver::run(session, progress, cancel, failureSentence);
    } catch (const MediaError &error) {
        if (!isReadingStage(error.stage()))
            throw;
        throw ToolError(unreadable, error);
    } catch (const ToolError &error) {
        if (!isReadingStage(error.stage()))
            throw;
        throw ToolError(unreadable, error);
    }
}

} // namespace SourceMedia
