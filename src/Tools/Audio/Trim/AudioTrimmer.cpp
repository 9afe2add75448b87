/*
 * Builds a composition from the kept ranges of the first audio track, placed end to end, and
 * writes it out in one of two ways. MP3 goes through `Mp3Encoder`, which decodes the composition's
 * segments. M4A goes through an export session that copies or encodes, depending on the source
 * track. The checks come before the old output is removed, so an empty choice or a source without
 * audio leaves that file alone.
 */
#include "Tools/Audio/Trim/AudioTrimmer.h"

#include "Engine/JobFiles.h"
#include "Engine/ToolError.h"
#include "Platform/Media/Composition.h"
#include "Platform/Media/ExportSession.h"
#include "Platform/Media/MediaAsset.h"
#include "Tools/Audio/Mp3/Mp3Encoder.h"
#include "Tools/Shared/AacCheck.h"
#include "Tools/Shared/SourceMedia.h"

#include <memory>

namespace {

ToolError setUpFailed()
{
    return ToolError(QStringLiteral("Couldn't set up the trim."));
}

} // namespace

MediaTimeRange AudioTrimmer::cmRange(const TimeRange &range)
{
    return CompositionTime::range(range.start, range.end);
}

void AudioTrimmer::trim(const QString &source, const QString &to, const QList<TimeRange> &keptRanges,
                        AudioTrimFormat format, Mp3Preset mp3Preset, const ProgressCallback &progress,
                        const CancelToken &cancel) const
{
    if (keptRanges.isEmpty())
        throw ToolError(QStringLiteral("Choose at least one part of the audio to keep."));
    const MediaAsset asset = SourceMedia::open(source, SourceMedia::unreadableAudio(), cancel);
    const auto track = asset.firstTrack(TrackKind::audio);
    if (!track)
        throw ToolError(QStringLiteral("This file has no audio to trim."));

    Composition composition;
    CompositionTrack *audio = composition.addTrack(TrackKind::audio);
    if (!audio)
        throw setUpFailed();
    MediaTime insertionPoint = CompositionTime::fromSeconds(0);
    for (const TimeRange &kept : keptRanges) {
        // Rounding can empty a very short range: 1.0000 s to 1.0005 s is 600 to 600.3 ticks of
        // 1/600 s, both ends become 600 and the duration is 0.
        const MediaTimeRange range = cmRange(kept);
        if (range.duration.value <= 0)
            continue; // shorter than a tick once rounded: nothing to keep
        audio->insertTimeRange(range, source, *track, insertionPoint);
        // Advances by the rounded duration, not the original seconds, so the next piece starts
        // exactly where this one ends. Keeping 10–12 s and 30–35 s places the second piece at 2 s
        // and ends at 7 s.
        insertionPoint = CompositionTime::plus(insertionPoint, range.duration);
    }
    // The list wasn't empty, but every range in it may have been skipped as too short.
    if (audio->segments().isEmpty())
        throw ToolError(QStringLiteral("Choose at least one part of the audio to keep."));
    JobFiles::removeExisting(to);

    // The M4A path below doesn't use `mp3Preset` or the helper settings.
    if (format == AudioTrimFormat::mp3) {
        Mp3Encoder::encode(composition, to, mp3Preset, m_programs, progress, cancel);
        return;
    }
    // The AAC test looks at the source track: the composition only refers to it.
    const ExportPreset preset =
        AacCheck::isAAC(*track) ? ExportPreset::passthrough : ExportPreset::m4aAudio;
    // A null session means the composition can't be exported with this preset; it gives the same
    // error as a track that couldn't be added.
    const std::unique_ptr<ExportSession> session = ExportSession::create(composition, preset);
    if (!session)
        throw setUpFailed();
    session->setOutputPath(to);
    session->setOutputFileType(MediaFileType::m4a);
    SourceMedia::runExport(*session, progress, cancel, QStringLiteral("Couldn't finish the trimmed audio."),
                           SourceMedia::unreadableAudio());
}
