/*
 * Opens the source, makes sure it has an audio track, clears the output path and hands the work to
 * the writer that fits the chosen format.
 */
#include "Tools/Audio/Convert/AudioConverter.h"

#include "Engine/JobFiles.h"
#include "Engine/ToolError.h"
#include "Platform/Media/MediaAsset.h"
#include "Tools/Audio/Mp3/Mp3Encoder.h"
#include "Tools/Shared/AudioFileExport.h"
#include "Tools/Shared/SourceMedia.h"

void AudioConverter::convert(const QString &source, const QString &to, AudioConvertFormat format,
                             Mp3Preset mp3Preset, const ProgressCallback &progress, const CancelToken &cancel) const
{
    const MediaAsset asset = SourceMedia::open(source, SourceMedia::unreadableAudio(), cancel);
    const auto track = asset.firstTrack(TrackKind::audio);
    if (!track)
        throw ToolError(QStringLiteral("This file has no audio to convert."));
    // The old output goes only once the source has opened and shown an audio track, so a source
    // refused above leaves it in place.
    JobFiles::removeExisting(to);

    switch (format) {
    case AudioConvertFormat::m4a:
        AudioFileExport::writeM4A(asset, *track, to, progress, cancel, SourceMedia::unreadableAudio());
        return;
    case AudioConvertFormat::mp3:
        Mp3Encoder::encode(asset, to, mp3Preset, m_programs, progress, cancel);
        return;
    case AudioConvertFormat::wav:
    // Both formats share one call that isn't told which was asked for; only the path `to` differs.
    case AudioConvertFormat::aiff:
        AudioFileExport::writePCM(asset, *track, to, progress, cancel, SourceMedia::unreadableAudio());
        return;
    }
}
