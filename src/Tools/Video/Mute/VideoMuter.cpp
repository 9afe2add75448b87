#include "Tools/Video/Mute/VideoMuter.h"

#include "Engine/FileSystemError.h"
#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Media/Composition.h"
#include "Platform/Media/ExportSession.h"
#include "Platform/Media/MediaAsset.h"
#include "Tools/Shared/ExportDriver.h"

#include <QFile>
#include <QFileInfo>

void VideoMuter::mute(const QString &sourcePath, const QString &outputPath, const ProgressCallback &progress,
                      const CancelToken &cancel) const
{
    const MediaAsset asset = MediaAsset::open(sourcePath, cancel);
    const std::optional<MediaTrack> video = asset.firstTrack(TrackKind::video);
    if (!video)
        throw ToolError(QStringLiteral("This file has no video to keep."));

    // A composition of the first video track alone: every audio track (and any other track) stays behind.
    Composition composition;
    CompositionTrack *track = composition.addTrack(TrackKind::video);
    if (!track)
        throw ToolError(QStringLiteral("Couldn't set up the mute."));
    const std::optional<MediaTime> duration = asset.duration();
    if (duration && duration->value > 0) {
        const MediaTimeRange whole{MediaTime{0, compositionTimeBase}, duration->rescaled(compositionTimeBase)};
        track->insertTimeRange(whole, sourcePath, *video, MediaTime{0, compositionTimeBase});
    }
    // Portrait recordings stay upright.
    track->setPreferredTransform(transformForRotation(video->rotationDegrees, video->mirrored, video->codedSize));

    QFile old(outputPath);
    if (QFileInfo::exists(outputPath) && !old.remove())
        throw FileSystemError(QStringLiteral("remove"), outputPath, old.errorString());

    std::unique_ptr<ExportSession> session = ExportSession::create(composition, ExportPreset::passthrough);
    if (!session)
        throw ToolError(QStringLiteral("Couldn't set up the mute."));
    session->setOutputPath(outputPath);
    session->setOutputFileType(MediaFileType::mp4);
    ExportDriver::run(*session, progress, cancel, QStringLiteral("Couldn't finish the muted video."));
}
