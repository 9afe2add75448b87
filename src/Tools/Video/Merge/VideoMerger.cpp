/*
 * Lays clips end to end on one video and one audio track and exports the result as MPEG-4. The
 * build step makes two matching values: the composition, which says what plays when, and the video
 * composition, which says how each clip is placed on the canvas. A single time cursor ties them
 * together, since a clip's picture, sound and transform all start at the same value. The merge
 * step calls build first and touches the output path only after that has succeeded.
 */
#include "Tools/Video/Merge/VideoMerger.h"

#include "Engine/JobFiles.h"
#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Media/Composition.h"
#include "Platform/Media/ExportSession.h"
#include "Platform/Media/ToneMap.h"
#include "Tools/Shared/SourceMedia.h"

#include <algorithm>
#include <cmath>

namespace {

QString setUpSentence()
{
    return QStringLiteral("Couldn't set up the merge.");
}

} // namespace

// Only the sides of the mapped rectangle are used, so any shift in the transform has no effect. A
// quarter turn maps 1920 × 1080 to 1080 × 1920.
QSizeF VideoMerger::displaySize(const QSizeF &natural, const QTransform &transform)
{
    const QRectF shown = transform.mapRect(QRectF(QPointF(0, 0), natural));
    return QSizeF(std::abs(shown.width()), std::abs(shown.height()));
}

std::pair<Composition, VideoComposition> VideoMerger::build(const QStringList &sources, QSize canvas, int frameRate,
                                                            const CancelToken &cancel)
{
    if (sources.size() < 2)
        throw ToolError(QStringLiteral("Add at least two videos to merge."));
    Composition composition;
    CompositionTrack *videoTrack = composition.addTrack(TrackKind::video);
    if (!videoTrack)
        throw ToolError(setUpSentence());
    const int videoID = videoTrack->trackID();
    const int audioID = composition.addTrack(TrackKind::audio)->trackID();

    // One layer for the whole video track; each clip's fit takes over at the clip's start.
    VideoLayerInstruction layer;
    layer.trackID = videoID;
    const double canvasWidth = canvas.width();
    const double canvasHeight = canvas.height();
    // The end of the merged movie so far, in ticks of the composition's time base. It moves only
    // after a clip has been inserted, so a skipped clip leaves no gap.
    MediaTime cursor{0, compositionTimeBase};
    for (const QString &source : sources) {
        cancel.throwIfCancelled();
        const SourceMedia::Video clip = SourceMedia::openVideo(
            source, QStringLiteral("One of the files has no video to merge."), SourceMedia::unreadableVideo(), cancel);
        const MediaTrack &video = clip.track;
        // The clip's length is converted to composition ticks once, and that same range is used
        // for picture and sound and to advance the cursor, so rounding cannot make them drift
        // apart.
        const MediaTimeRange whole{MediaTime{0, compositionTimeBase}, clip.duration.rescaled(compositionTimeBase)};
        if (whole.duration.value <= 0)
            continue; // shorter than one tick of the composition: nothing to show
        composition.track(videoID)->insertTimeRange(whole, source, video, cursor);
        // The range is not empty and the track is sound, so the insertion cannot fail; a clip without
        // sound leaves silence under its picture.
        if (const std::optional<MediaTrack> audio = clip.asset.firstTrack(TrackKind::audio))
            composition.track(audioID)->insertTimeRange(whole, source, *audio, cursor);

        const QTransform upright = transformForRotation(video.rotationDegrees, video.mirrored, video.codedSize);
        const QSizeF shown = displaySize(QSizeF(video.codedSize), upright);
        // The smaller ratio makes the whole clip fit, and it may be above 1, so small clips are
        // enlarged. The lower limit of 1 avoids a division by zero. A 1080 × 1920 clip on a 1920 ×
        // 1080 canvas gives min(1.78, 0.5625) = 0.5625.
        const double k = std::min(canvasWidth / std::max(shown.width(), 1.0),
                                  canvasHeight / std::max(shown.height(), 1.0));
        // Qt applies the left factor first: turn upright, then scale, then move. The order matters
        // because the offsets are in canvas pixels. In the example above the clip is 607.5 wide
        // after scaling, so it moves right by (1920 − 607.5) / 2 = 656.25 and down by 0.
        const QTransform fit = upright * QTransform::fromScale(k, k)
            * QTransform::fromTranslate((canvasWidth - shown.width() * k) / 2.0,
                                        (canvasHeight - shown.height() * k) / 2.0);
        layer.transforms.append(TimedTransform{cursor, fit});
        cursor = CompositionTime::plus(cursor, whole.duration);
    }
    // The cursor is still at 0 when every clip was skipped as too short.
    if (cursor.value <= 0)
        throw ToolError(QStringLiteral("Nothing to merge."));

    // One instruction spans the whole movie, from 0 to the final cursor; the change from clip to
    // clip lies in the layer's timed transforms. Black shows wherever a fitted clip leaves canvas
    // uncovered.
    VideoInstruction instruction;
    instruction.timeRange = MediaTimeRange{MediaTime{0, compositionTimeBase}, cursor};
    instruction.layers << layer;
    instruction.backgroundColor = Qt::black;

    VideoComposition video;
    video.renderSize = canvas;
    // The duration of one frame is the inverse of the rate: 30 gives 1/30 s, and 120 is limited to
    // 1/60 s.
    video.frameDuration = Rational{1, std::clamp(frameRate, 24, 60)};
    video.instructions << instruction;
    video.color = ToneMap::rec709();
    return {composition, video};
}

void VideoMerger::merge(const QStringList &sources, QSize canvas, int frameRate, const QString &outputPath,
                        const ProgressCallback &progress, const CancelToken &cancel) const
{
    auto [composition, video] = build(sources, canvas, frameRate, cancel);
    // Comes after build, so an unreadable clip or a cancellation during the build leaves an
    // earlier output untouched.
    JobFiles::removeExisting(outputPath);
    std::unique_ptr<ExportSession> session = ExportSession::create(composition, ExportPreset::highestQuality);
    if (!session)
        throw ToolError(setUpSentence());
    session->setOutputPath(outputPath);
    session->setOutputFileType(MediaFileType::mp4);
    session->setVideoComposition(video);
    SourceMedia::runExport(*session, progress, cancel, QStringLiteral("Couldn't finish the merged video."),
                           SourceMedia::unreadableVideo());
}
