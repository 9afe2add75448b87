#pragma once

#include "Engine/Job.h"
#include "Platform/Media/MediaAsset.h"
#include "Platform/Media/MediaTime.h"
#include "Platform/Media/MediaTrack.h"

#include <QString>

class CancelToken;
class ExportSession;
struct FileItem;

/// How the media tools open the file they work on, so that each says in its own sentence when the file
/// cannot be read, and a composition is only ever built on a source that really holds what it needs.
/// Stateless; any worker thread. Every function throws Cancelled when `cancel` fires.
namespace SourceMedia {

/// "Pellovane couldn't read this video." — for the video tools.
QString unreadableVideo();
/// "Pellovane couldn't read this audio." — for the audio tools and the clips of replace audio.
QString unreadableAudio();

/// The asset of the file at `path`. Throws ToolError(`unreadable`, the media layer's error) when the file is
/// missing, empty, no media file or damaged beyond opening (a FIFO or device is refused without blocking).
MediaAsset open(const QString &path, const QString &unreadable, const CancelToken &cancel);

/// A source checked to be a moving picture: its first video track and a duration above 0.
struct Video {
    MediaAsset asset;
    MediaTrack track;
    MediaTime duration;
};

/// Opens `path` and checks that it holds a video to work on: a first video track that is no still picture,
/// a duration above 0 and at least one stored frame. Throws ToolError(`noVideo`) when it has no video track
/// or is a single picture (a photo opened as a video); ToolError(`unreadable`, with the cause) when it cannot
/// be opened, states no duration or yields no frame.
Video openVideo(const QString &path, const QString &noVideo, const QString &unreadable, const CancelToken &cancel);

/// The length in seconds a job measures its marks against: the item's probed duration when above 0 (the
/// file is not opened), else the file's own. Throws ToolError(`unreadable`, with the cause) when the file
/// has to be opened and cannot be, or states no duration.
double durationSeconds(const FileItem &item, const QString &unreadable, const CancelToken &cancel);
/// The same for a video tool: a file that has to be opened is checked as `openVideo` does.
double videoDurationSeconds(const FileItem &item, const QString &noVideo, const QString &unreadable,
                            const CancelToken &cancel);

/// Drives `session` through `ExportDriver::run` with `failureSentence`. A source that stops being readable
/// while it is exported (its data ends before its stated length, a packet cannot be read) fails with
/// ToolError(`unreadable`, with the cause): whether the export reports it as the media layer's open or read
/// error, or carries such an error in its finish sentence. Every other failure passes unchanged.
void runExport(ExportSession &session, const ProgressCallback &progress, const CancelToken &cancel,
               const QString &failureSentence, const QString &unreadable);

} // namespace SourceMedia
