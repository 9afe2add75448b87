/*
 * Converts a video along one of two paths chosen by the codec. A rewrap checks that the target
 * container can hold the streams as stored, then runs a passthrough export session over the whole
 * asset or, when the sound is dropped, over a composition holding just the video track. A
 * re-encode turns the options into transcode settings and leaves the work to TranscodeDriver. Both
 * open the source through SourceMedia and report failures with this tool's sentences.
 */
#include "Tools/Video/Convert/VideoConverter.h"

#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Media/Composition.h"
#include "Platform/Media/ExportSession.h"
#include "Platform/Media/MediaAsset.h"
#include "Tools/Shared/SourceMedia.h"
#include "Tools/Video/Compress/TranscodeDriver.h"

namespace {

QString noVideo()
{
    return QStringLiteral("This file has no video to convert.");
}

QString unreadable()
{
    return QStringLiteral("Couldn't read this video.");
}

QString setUpFailed()
{
    return QStringLiteral("Couldn't set up the conversion.");
}

QString rewrapFailed()
{
    return QStringLiteral("Couldn't convert this video.");
}

/// A rewrap promises the streams exactly as they are: one the container cannot hold as stored fails it,
/// rather than being re-encoded by the copy.
void requireHeldAsStored(const MediaTrack &track, MediaFileType type)
{
    // Anything that is not video is called sound, which holds because the callers pass only those
    // two kinds. The three-argument arg call fills all placeholders in one pass, so a percent sign
    // in a codec name is not expanded again.
    if (!MediaFileTypes::holdsAsStored(type, track))
        throw ToolError(rewrapFailed(), QStringLiteral("%1 files can't hold %2 %3 as it is stored.")
                                            .arg(MediaFileTypes::extension(type).toUpper(), track.codecName,
                                                 track.kind == TrackKind::video ? QStringLiteral("video")
                                                                                : QStringLiteral("sound")));
}

} // namespace

void VideoConverter::convert(const QString &sourcePath, const QString &destinationPath,
                             const ConvertVideoOptions &options, qint64 videoBitrate,
                             const ProgressCallback &progress, const CancelToken &cancel) const
{
    if (ConvertCodecs::isPassthrough(options.codec))
        rewrap(sourcePath, destinationPath, options, progress, cancel);
    else
        reencode(sourcePath, destinationPath, options, videoBitrate, progress, cancel);
}

void VideoConverter::rewrap(const QString &sourcePath, const QString &destinationPath,
                            const ConvertVideoOptions &options, const ProgressCallback &progress,
                            const CancelToken &cancel) const
{
    const MediaFileType fileType = ConvertContainers::fileType(options.effectiveContainer());
    std::unique_ptr<ExportSession> session;
    if (options.keepAudio) {
        // Every track as it is; the export decides whether the file holds anything to copy.
        // The asset opened for the check is the one the session copies from: the file is probed once.
        const MediaAsset asset = SourceMedia::open(sourcePath, unreadable(), cancel);
        // Attached pictures, and tracks that are neither video nor sound, are not checked, so they
        // cannot fail the conversion here.
        for (const MediaTrack &track : asset.tracks()) {
            if ((track.kind == TrackKind::video || track.kind == TrackKind::audio) && !track.isAttachedPicture)
                requireHeldAsStored(track, fileType);
        }
        session = ExportSession::create(asset, ExportPreset::passthrough);
    } else {
        const SourceMedia::Video source = SourceMedia::openVideo(sourcePath, noVideo(), unreadable(), cancel);
        requireHeldAsStored(source.track, fileType);
        // The first video track alone, whole, keeping its rotation.
        Composition composition;
        CompositionTrack *track = composition.addTrack(TrackKind::video);
        if (!track)
            throw ToolError(setUpFailed());
        // Start, length and insertion point all use compositionTimeBase, so the new track begins
        // at zero and spans the whole source.
        const MediaTimeRange whole{MediaTime{0, compositionTimeBase}, source.duration.rescaled(compositionTimeBase)};
        track->insertTimeRange(whole, sourcePath, source.track, MediaTime{0, compositionTimeBase});
        // Rotation and mirroring are set on the new track explicitly, worked out from the source
        // track's values and coded size, so that a picture stored sideways still displays upright.
        track->setPreferredTransform(
            transformForRotation(source.track.rotationDegrees, source.track.mirrored, source.track.codedSize));
        session = ExportSession::create(composition, ExportPreset::passthrough);
    }
    // One test covers both branches above, as either may come back without a session.
    if (!session)
        throw ToolError(setUpFailed());
    // Path and type must be set before runExport; the type is the one the tracks were checked
    // against.
    session->setOutputPath(destinationPath);
    session->setOutputFileType(fileType);
    SourceMedia::runExport(*session, progress, cancel, rewrapFailed(), unreadable());
}

void VideoConverter::reencode(const QString &sourcePath, const QString &destinationPath,
                              const ConvertVideoOptions &options, qint64 videoBitrate,
                              const ProgressCallback &progress, const CancelToken &cancel) const
{
    const std::optional<::VideoCodec> codec = ConvertCodecs::mediaCodec(options.codec);
    // convert sends sameAsSource to rewrap, so this guards the reads of *codec below against a
    // choice that has no encoder.
    if (!codec)
        throw ToolError(setUpFailed());
    const SourceMedia::Video source = SourceMedia::openVideo(sourcePath, noVideo(), unreadable(), cancel);
    // An HDR source with HEVC and keepHDR set gives hevcMain10 without tone mapping; the same
    // source with H.264 gives h264 with it, as that codec cannot carry HDR. An SDR source makes
    // this false, so it gets plain hevc whatever the option says.
    const bool keepHDR = source.track.color.isHDR() && options.preservesHDR();

    TranscodeSettings settings;
    settings.fileType = ConvertContainers::fileType(options.effectiveContainer());
    // HDR kept in HEVC needs 10 bits (Main10); ProRes is 10-bit whatever the source.
    settings.videoCodec = keepHDR && *codec == ::VideoCodec::hevc ? ::VideoCodec::hevcMain10 : *codec;
    // ProRes leaves the bitrate at the settings' default, and the caller's value is ignored.
    if (ConvertCodecs::usesBitrate(options.codec))
        settings.videoBitRate = videoBitrate;
    settings.toneMapToRec709 = !keepHDR;
    if (options.keepAudio)
        settings.audio = AudioEncoding{AudioCodec::aac, 44100, 2, audioBitrate};

    // The order must follow the fields of Sentences: set-up, read, write, finish.
    const TranscodeDriver::Sentences sentences{setUpFailed(), unreadable(),
                                               QStringLiteral("Couldn't write the converted video."),
                                               QStringLiteral("Couldn't finish the converted video.")};
    TranscodeDriver::run(source.asset, destinationPath, settings, sentences, progress, cancel);
}
