/*
 * Opens a video, clears the destination and hands both to the shared transcode driver with fixed
 * MP4, SDR and AAC settings; only the codec and the video bitrate come from the caller.
 */
#include "Tools/Video/Compress/VideoCompressor.h"

#include "Engine/JobFiles.h"
#include "Platform/Core/CancelToken.h"
#include "Tools/Shared/SourceMedia.h"
#include "Tools/Video/Compress/TranscodeDriver.h"

void VideoCompressor::encode(const QString &sourcePath, const QString &destinationPath, qint64 videoBitrate,
                             Compress::VideoCodec codec, const ProgressCallback &progress,
                             const CancelToken &cancel) const
{
    const QString unreadable = QStringLiteral("Couldn't read this video.");
    const SourceMedia::Video source = SourceMedia::openVideo(
        sourcePath, QStringLiteral("This file has no video to compress."), unreadable, cancel);
    // Removed only after the source has opened, so a source that is refused leaves the old file in
    // place. It must be gone before TranscodeDriver::run, which expects nothing at that path.
    JobFiles::removeExisting(destinationPath);

    TranscodeSettings settings;
    settings.fileType = MediaFileType::mp4;
    settings.videoCodec = Compress::mediaCodec(codec);
    settings.videoBitRate = videoBitrate;
    // Compressed output is always SDR, whatever the codec: it is meant for players that may not do HDR.
    settings.toneMapToRec709 = true;
    settings.audio = AudioEncoding{AudioCodec::aac, 44100, 2, audioBitrate};

    // Filled by position: set-up, read, write, finish. All four are plain strings, so a swapped
    // pair would compile and report the wrong step.
    const TranscodeDriver::Sentences sentences{
        QStringLiteral("Couldn't set up the compressor."), unreadable,
        QStringLiteral("Couldn't write the compressed video."),
        QStringLiteral("Couldn't finish the compressed video.")};
    TranscodeDriver::run(source.asset, destinationPath, settings, sentences, progress, cancel);
}
