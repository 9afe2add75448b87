/*
 * Opens the video, picks its first audio track and passes the work to the writer for the requested
 * format. M4A and WAV share one export helper and this tool's message for unreadable sound, while
 * MP3 goes to its own encoder, which gets the asset without the chosen track.
 */
#include "Tools/Video/ExtractAudio/VideoAudioExtractor.h"

#include "Engine/JobFiles.h"
#include "Engine/ToolError.h"
#include "Platform/Media/MediaAsset.h"
#include "Tools/Audio/Mp3/Mp3Encoder.h"
#include "Tools/Shared/AudioFileExport.h"
#include "Tools/Shared/SourceMedia.h"

void VideoAudioExtractor::extract(const QString &source, const QString &to, ExtractAudioFormat format,
                                  Mp3Preset mp3Preset, const ProgressCallback &progress,
                                  const CancelToken &cancel) const
{
    const MediaAsset asset = SourceMedia::open(source, SourceMedia::unreadableVideo(), cancel);
    const std::optional<MediaTrack> track = asset.firstTrack(TrackKind::audio);
    if (!track)
        throw ToolError(QStringLiteral("This video has no audio to extract."));
    // Comes after both checks, so a video that cannot be opened or has no audio leaves an older
    // file at `to` untouched.
    JobFiles::removeExisting(to);

    const QString unreadable = QStringLiteral("Pellovane couldn't read this video's audio.");
    switch (format) {
    case ExtractAudioFormat::m4a:
        AudioFileExport::writeM4A(asset, *track, to, progress, cancel, unreadable);
        return;
    case ExtractAudioFormat::wav:
        AudioFileExport::writePCM(asset, *track, to, progress, cancel, unreadable);
        return;
    case ExtractAudioFormat::mp3:
        Mp3Encoder::encode(asset, to, mp3Preset, m_programs, progress, cancel);
        return;
    }
}
