/*
 * Changes a video's speed by building a composition of its picture and sound, stretching or
 * shrinking both tracks, and exporting the result. The tracks are inserted at normal speed first
 * and scaled afterwards, because scaling works on the range a track already holds. The pitch
 * method is chosen separately, on the export session.
 */
#include "Tools/Video/Speed/VideoSpeedChanger.h"

#include "Engine/JobFiles.h"
#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Media/ExportSession.h"
#include "Tools/Shared/SourceMedia.h"
#include "Tools/Video/Speed/SpeedOptions.h"

namespace {

QString setUpSentence()
{
    return QStringLiteral("Couldn't set up the speed change.");
}

// Replaces the track's whole range with one of length duration / speed: 10 seconds become 5 at
// speed 2 and 40 at 0.25. A track without length is left alone. The speed must be above zero;
// SpeedVideoJob passes one between 0.25 and 4.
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
    // A source without a length would leave nothing to scale: it is refused before anything is built.
    const SourceMedia::Video source = SourceMedia::openVideo(
        sourcePath, QStringLiteral("This file has no video to speed up."), SourceMedia::unreadableVideo(), cancel);
    const MediaTrack &video = source.track;
    const std::optional<MediaTrack> audio = source.asset.firstTrack(TrackKind::audio);
    // One range serves both tracks, so picture and sound start together. The check comes after
    // rescaling because a tiny length can round to zero ticks.
    const MediaTimeRange whole{MediaTime{0, compositionTimeBase}, source.duration.rescaled(compositionTimeBase)};
    if (whole.duration.value <= 0)
        throw ToolError(SourceMedia::unreadableVideo(), QStringLiteral("shorter than one composition tick"));

    Composition composition;
    CompositionTrack *videoTrack = composition.addTrack(TrackKind::video);
    if (!videoTrack)
        throw ToolError(setUpSentence());
    // The ID is kept so the track can be looked up again after the sound track is added, instead
    // of using this pointer past that point.
    const int videoID = videoTrack->trackID();
    videoTrack->insertTimeRange(whole, sourcePath, video, whole.start);
    // Inserting copies coded frames, so the rotation and mirroring have to be set on the new track
    // for the picture to stay upright.
    videoTrack->setPreferredTransform(transformForRotation(video.rotationDegrees, video.mirrored, video.codedSize));
    std::optional<int> audioID;
    if (audio) {
        // The range is not empty and the track is sound, so the insertion cannot fail.
        CompositionTrack *audioTrack = composition.addTrack(TrackKind::audio);
        audioID = audioTrack->trackID();
        audioTrack->insertTimeRange(whole, sourcePath, *audio, whole.start);
    }
    // Both tracks get the same speed; scaling only one would pull sound and picture apart.
    scale(*composition.track(videoID), speed);
    if (audioID)
        scale(*composition.track(*audioID), speed);
    return composition;
}

void VideoSpeedChanger::change(const QString &sourcePath, const QString &outputPath, double speed,
                               const ProgressCallback &progress, const CancelToken &cancel) const
{
    // Built before the old output is removed, so a source that is refused leaves that file
    // untouched.
    const Composition scaled = composition(sourcePath, speed, cancel);
    JobFiles::removeExisting(outputPath);
    std::unique_ptr<ExportSession> session = ExportSession::create(scaled, ExportPreset::highestQuality);
    if (!session)
        throw ToolError(setUpSentence());
    session->setOutputPath(outputPath);
    session->setOutputFileType(MediaFileType::mp4);
    // The scaled track sets the timing; this only decides how the sound is resampled. Speed 1.5
    // takes spectral and keeps the pitch, speed 3 takes varispeed and lets it rise.
    session->setAudioTimePitchAlgorithm(SpeedOptions::keepsPitch(speed) ? AudioTimePitchAlgorithm::spectral
                                                                        : AudioTimePitchAlgorithm::varispeed);
    SourceMedia::runExport(*session, progress, cancel, QStringLiteral("Couldn't finish the sped-up video."),
                           SourceMedia::unreadableVideo());
}
