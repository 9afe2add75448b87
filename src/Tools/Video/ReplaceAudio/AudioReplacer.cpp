/*
 * Builds a composition from a video's picture and a list of audio clips, then exports it either as
 * the final file or as a quick preview. Both routes go through makeComposition and the same export
 * helper and differ in the preset, so placement, looping and fades are decided in one place. Times
 * are worked out in seconds and converted to composition time when a range or ramp is made.
 */
#include "Tools/Video/ReplaceAudio/AudioReplacer.h"

#include "Engine/JobFiles.h"
#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Media/ExportSession.h"
#include "Platform/Media/MediaAsset.h"
#include "Tools/Shared/SourceMedia.h"

#include <algorithm>

namespace {

/// Lengths at or below this count as nothing.
constexpr double tolerance = 0.001;
/// The longest fade-out, and the shortest worth making.
constexpr double maxFade = 2.0;
constexpr double minFade = 0.05;

QString setUpSentence()
{
    return QStringLiteral("Couldn't set up the audio replacement.");
}

} // namespace

ReplaceAudioComposition AudioReplacer::makeComposition(const QString &videoPath, const QList<AudioClip> &clips,
                                                       const CancelToken &cancel)
{
    // A photo opened as a video, or a video without a length or frames, would give a file with no picture.
    const SourceMedia::Video source = SourceMedia::openVideo(
        videoPath, QStringLiteral("This file has no video to keep."), SourceMedia::unreadableVideo(), cancel);
    const MediaTrack &video = source.track;
    // Checked after the video has been opened, so an unreadable video is reported ahead of an
    // empty clip list.
    if (clips.isEmpty())
        throw ToolError(QStringLiteral("Add at least one audio clip."));

    ReplaceAudioComposition result;
    result.duration = source.duration.rescaled(compositionTimeBase);
    if (result.duration.value <= 0)
        throw ToolError(QStringLiteral("Nothing to work with \u2014 the clip is empty."));
    // The limit for all sound: no clip is placed or repeated past this point, so the audio cannot
    // outlast the picture.
    const double videoEnd = result.duration.seconds();
    CompositionTrack *videoTrack = result.composition.addTrack(TrackKind::video);
    if (!videoTrack)
        throw ToolError(setUpSentence());
    videoTrack->insertTimeRange(MediaTimeRange{MediaTime{0, compositionTimeBase}, result.duration}, videoPath, video,
                                MediaTime{0, compositionTimeBase});
    videoTrack->setPreferredTransform(transformForRotation(video.rotationDegrees, video.mirrored, video.codedSize));

    AudioMix mix;
    // Counts clips that have sound and were given a track. One placed at the very end of the video
    // counts even though nothing of it is inserted.
    int used = 0;
    for (const AudioClip &clip : clips) {
        cancel.throwIfCancelled();
        const MediaAsset clipAsset = SourceMedia::open(clip.url.toLocalFile(), SourceMedia::unreadableAudio(), cancel);
        const std::optional<MediaTrack> audio = clipAsset.firstTrack(TrackKind::audio);
        if (!audio)
            continue;
        // The trim is checked against the length of the file as opened now, not the length stored
        // in the clip. An unknown length counts as 0, which makes the used part empty and skips
        // the clip.
        const auto [start, end] = clip.effectiveTrim(clipAsset.durationSeconds().value_or(0));
        const double segment = end - start;
        if (segment <= tolerance)
            continue;
        // A track for each clip lets clips overlap in time and lets a fade act on its own clip
        // alone, since ramps are addressed by track.
        CompositionTrack *track = result.composition.addTrack(TrackKind::audio);
        if (!track)
            continue;
        ++used;

        // A negative start is moved to 0 and one beyond the video to its end, where no room is
        // left and nothing is inserted.
        const double placement = std::min(std::max(0.0, clip.audioStart), videoEnd);
        double cursor = placement;
        if (videoEnd - cursor > tolerance) {
            // Without looping this runs once. With a 10 s video, a placement of 4 and a used part
            // of 2.5 s, a looping clip inserts 2.5, 2.5 and a last piece cut to 1, ending at 10.
            // Each round starts again from the trimmed start, not the start of the file.
            for (;;) {
                const double piece = std::min(videoEnd - cursor, segment);
                track->insertTimeRange(CompositionTime::range(start, start + piece), clip.url.toLocalFile(), *audio,
                                       CompositionTime::fromSeconds(cursor));
                cursor += piece;
                // A remainder within the tolerance ends the loop, so rounding in the sums cannot
                // cause a sliver of a piece. As the used part is longer than the tolerance, the
                // cursor moves forward on every round and the loop ends.
                if (!clip.loop || cursor >= videoEnd || videoEnd - cursor <= tolerance)
                    break;
            }
        }
        // The cursor now marks where this clip's sound stops, so the fade covers the end of the
        // last repeat, not of each one. It has not moved if nothing was inserted.
        if (clip.fade && cursor > placement) {
            // With 6 s of sound the fade is min(3, 2) = 2 s; with 3 s it is 1.5 s. Sound of 0.08 s
            // would give 0.04 s, which is too short for a ramp.
            const double fade = std::min((cursor - placement) / 2.0, maxFade);
            if (fade > minFade) {
                AudioMixInputParameters parameters;
                parameters.trackID = track->trackID();
                parameters.ramps << VolumeRamp{CompositionTime::range(cursor - fade, cursor), 1.0, 0.0};
                mix.inputParameters << parameters;
            }
        }
    }
    if (used == 0)
        throw ToolError(QStringLiteral("Those audio files have no sound in them."));
    // The mix stays unset when no clip fades, which is how the result tells that there are no
    // ramps.
    if (!mix.inputParameters.isEmpty())
        result.audioMix = mix;
    return result;
}

namespace {

// The shared last step of export and preview. It does not clear the output path itself; that is
// left to the caller.
void exportComposition(const ReplaceAudioComposition &built, ExportPreset preset, const QString &outputPath,
                       const ProgressCallback &progress, const CancelToken &cancel)
{
    std::unique_ptr<ExportSession> session = ExportSession::create(built.composition, preset);
    if (!session)
        throw ToolError(setUpSentence());
    session->setOutputPath(outputPath);
    session->setOutputFileType(MediaFileType::mp4);
    session->setAudioMix(built.audioMix);
    SourceMedia::runExport(*session, progress, cancel, QStringLiteral("Couldn't finish the new audio."),
                           SourceMedia::unreadableVideo());
}

} // namespace

void AudioReplacer::replace(const QString &videoPath, const QList<AudioClip> &clips, const QString &outputPath,
                            const ProgressCallback &progress, const CancelToken &cancel) const
{
    const ReplaceAudioComposition built = makeComposition(videoPath, clips, cancel);
    // Runs after the composition is built, so a failure there keeps the earlier output.
    JobFiles::removeExisting(outputPath);
    exportComposition(built, ExportPreset::highestQuality, outputPath, progress, cancel);
}

// Unlike replace, this removes nothing at the output path and passes an empty progress callback.
// The preset copies the picture and mixes only the sound.
void AudioReplacer::writePreview(const QString &videoPath, const QList<AudioClip> &clips, const QString &outputPath,
                                 const CancelToken &cancel)
{
    exportComposition(makeComposition(videoPath, clips, cancel), ExportPreset::videoCopyMixedAudio, outputPath, {},
                      cancel);
}
