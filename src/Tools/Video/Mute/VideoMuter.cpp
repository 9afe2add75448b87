/*
 * Drops a video's sound by building a composition that holds nothing but its first video track,
 * then exporting that with the passthrough preset. The source is opened and the composition
 * completed before the old output is removed, so a source that cannot be used costs nothing on
 * disk.
 */
#include "Tools/Video/Mute/VideoMuter.h"

#include "Engine/JobFiles.h"
#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Media/Composition.h"
#include "Platform/Media/ExportSession.h"
#include "Tools/Shared/SourceMedia.h"

void VideoMuter::mute(const QString &sourcePath, const QString &outputPath, const ProgressCallback &progress,
                      const CancelToken &cancel) const
{
    const SourceMedia::Video source = SourceMedia::openVideo(
        sourcePath, QStringLiteral("This file has no video to keep."), SourceMedia::unreadableVideo(), cancel);
    const MediaTrack &video = source.track;

    // A composition of the first video track alone: every audio track (and any other track) stays behind.
    Composition composition;
    CompositionTrack *track = composition.addTrack(TrackKind::video);
    if (!track)
        throw ToolError(QStringLiteral("Couldn't set up the mute."));
    // The duration is rescaled to composition ticks, and a length shorter than one tick becomes 0,
    // which would be an empty range to insert.
    const MediaTimeRange whole{MediaTime{0, compositionTimeBase}, source.duration.rescaled(compositionTimeBase)};
    if (whole.duration.value > 0)
        track->insertTimeRange(whole, sourcePath, video, MediaTime{0, compositionTimeBase});
    // Portrait recordings stay upright.
    track->setPreferredTransform(transformForRotation(video.rotationDegrees, video.mirrored, video.codedSize));

    // Must come before the export, which writes to this same path.
    JobFiles::removeExisting(outputPath);
    // With passthrough the pictures are copied as stored and cannot be turned, which is why the
    // orientation is carried by the track's preferred transform instead.
    std::unique_ptr<ExportSession> session = ExportSession::create(composition, ExportPreset::passthrough);
    if (!session)
        throw ToolError(QStringLiteral("Couldn't set up the mute."));
    session->setOutputPath(outputPath);
    session->setOutputFileType(MediaFileType::mp4);
    SourceMedia::runExport(*session, progress, cancel, QStringLiteral("Couldn't finish the muted video."),
                           SourceMedia::unreadableVideo());
}
