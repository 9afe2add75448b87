#include "Tools/Video/Speed/VideoSpeedChanger.h"

#include "Engine/FileSystemError.h"
#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Media/ExportSession.h"
#include "Platform/Media/MediaAsset.h"
#include "Tools/Shared/ExportDriver.h"
#include "Tools/Video/Speed/SpeedOptions.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString setUpSentence()
{
    return QStringLiteral("Couldn't set up the speed change.");
}

void removeOldOutput(const QString &path)
{
    QFile old(path);
    if (QFileInfo::exists(path) && !old.remove())
        throw FileSystemError(QStringLiteral("remove"), path, old.errorString());
}

void scale(CompositionTrack &track, double speed)
{
    const MediaTimeRange range = track.timeRange();
    const double seconds = range.duration.seconds();
    if (seconds > 0)
        track.scaleTimeRange(range, CompositionTime::fromSeconds(seconds / speed));
}

} // namespace

Composition VideoSpeedChanger::composition(const QString &sourcePath, double speed, const CancelToken &cancel)
{
    const MediaAsset asset = MediaAsset::open(sourcePath, cancel);
    const std::optional<MediaTrack> video = asset.firstTrack(TrackKind::video);
    if (!video)
        throw ToolError(QStringLiteral("This file has no video to speed up."));
    const std::optional<MediaTrack> audio = asset.firstTrack(TrackKind::audio);
    const MediaTime duration = asset.duration().value_or(MediaTime{0, compositionTimeBase});
    const MediaTimeRange whole{MediaTime{0, compositionTimeBase}, duration.rescaled(compositionTimeBase)};

    Composition composition;
    CompositionTrack *videoTrack = composition.addTrack(TrackKind::video);
    if (!videoTrack)
        throw ToolError(setUpSentence());
    const int videoID = videoTrack->trackID();
    videoTrack->insertTimeRange(whole, sourcePath, *video, whole.start);
    videoTrack->setPreferredTransform(transformForRotation(video->rotationDegrees, video->mirrored, video->codedSize));
    std::optional<int> audioID;
    if (audio) {
        CompositionTrack *audioTrack = composition.addTrack(TrackKind::audio);
        audioID = audioTrack->trackID();
        try {
            audioTrack->insertTimeRange(whole, sourcePath, *audio, whole.start);
        } catch (const std::exception &) {
            // The movie goes on without this sound.
        }
    }
    scale(*composition.track(videoID), speed);
    if (audioID)
        scale(*composition.track(*audioID), speed);
    return composition;
}

void VideoSpeedChanger::change(const QString &sourcePath, const QString &outputPath, double speed,
                               const ProgressCallback &progress, const CancelToken &cancel) const
{
    const Composition scaled = composition(sourcePath, speed, cancel);
    removeOldOutput(outputPath);
    std::unique_ptr<ExportSession> session = ExportSession::create(scaled, ExportPreset::highestQuality);
    if (!session)
        throw ToolError(setUpSentence());
    session->setOutputPath(outputPath);
    session->setOutputFileType(MediaFileType::mp4);
    session->setAudioTimePitchAlgorithm(SpeedOptions::keepsPitch(speed) ? AudioTimePitchAlgorithm::spectral
                                                                        : AudioTimePitchAlgorithm::varispeed);
    ExportDriver::run(*session, progress, cancel, QStringLiteral("Couldn't finish the sped-up video."));
}
