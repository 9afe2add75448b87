#include "Tools/Video/Trim/VideoTrimmer.h"

#include "Engine/JobFiles.h"
#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Core/Logging.h"
#include "Platform/Media/Composition.h"
#include "Platform/Media/ExportSession.h"
#include "Platform/Media/MediaAsset.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaReader.h"
#include "Tools/Shared/SourceMedia.h"

#include <cmath>

namespace {

/// A kept range starting this close to 0 needs no key-frame scan.
constexpr double startTolerance = 0.001;
/// A key frame this close to a range's start counts as the start (about one frame at 24 fps).
constexpr double keyFrameTolerance = 0.042;
/// How far past the range's start the scan reads.
constexpr double scanMargin = 0.5;

QString noRangeSentence()
{
    return QStringLiteral("Choose at least one part of the clip to keep.");
}

QString setUpSentence()
{
    return QStringLiteral("Couldn't set up the trim.");
}

QString failureSentence()
{
    return QStringLiteral("Couldn't finish the trimmed video.");
}

/// Whether the picture can be copied into the MPEG-4 output as it is stored; one that cannot (Cinepak,
/// say) is re-encoded anyway, so the trim says so and cuts it exactly. An unreadable file is left to the cut
/// to report.
bool copiesIntoMp4(const QString &path, const CancelToken &cancel)
{
    try {
        const std::optional<MediaTrack> video = MediaAsset::open(path, cancel).firstTrack(TrackKind::video);
        return !video || MediaFileTypes::holdsAsStored(MediaFileType::mp4, *video);
    } catch (const MediaError &error) {
        qCDebug(lcMedia) << "the trim's source is unreadable:" << error.what();
        return true;
    }
}

} // namespace

QString VideoTrimmer::sentence(Mode mode)
{
    switch (mode) {
    case Mode::passthrough:
        return QStringLiteral("Trimmed instantly, without re-encoding — no quality lost.");
    case Mode::reencode:
        return QStringLiteral("Re-encoded for a frame-accurate cut.");
    }
    return {};
}

VideoTrimmer::Mode VideoTrimmer::mode(const QList<TimeRange> &keptRanges, const QString &path,
                                      const CancelToken &cancel)
{
    if (keptRanges.size() != 1 || !copiesIntoMp4(path, cancel))
        return Mode::reencode;
    const double start = keptRanges.first().start;
    if (start <= startTolerance)
        return Mode::passthrough;
    QList<double> keyFrames;
    try {
        // From the key frame at or before the tolerance's far side, so one just after the start counts too.
        keyFrames = keyframeTimes(path, start + keyFrameTolerance, start + scanMargin, cancel);
    } catch (const MediaError &error) {
        // A file whose key frames cannot be read is cut by re-encoding, which reports any real damage.
        qCDebug(lcMedia) << "key frames unreadable, the trim re-encodes:" << error.what();
    }
    for (double keyFrame : keyFrames) {
        if (std::abs(keyFrame - start) < keyFrameTolerance)
            return Mode::passthrough;
    }
    return Mode::reencode;
}

QList<double> VideoTrimmer::keyframeTimes(const QString &path, double from, double limit, const CancelToken &cancel)
{
    const MediaAsset asset = MediaAsset::open(path, cancel);
    const std::optional<MediaTrack> video = asset.firstTrack(TrackKind::video);
    if (!video)
        return {};
    MediaReader reader = MediaReader::packets(path, video->index, cancel);
    if (from > 0)
        reader.setTimeRange(from); // reading starts at the key frame at or before `from`
    QList<double> times;
    while (const std::optional<MediaPacket> packet = reader.nextPacket()) {
        const double time = packet->time().seconds();
        if (packet->isKeyFrame())
            times.append(time);
        if (time > limit)
            break;
    }
    return times;
}

MediaTimeRange VideoTrimmer::cmRange(const TimeRange &range)
{
    return CompositionTime::range(range.start, range.end);
}

void VideoTrimmer::trim(const QString &sourcePath, const QString &outputPath, const QList<TimeRange> &keptRanges,
                        Mode mode, const ProgressCallback &progress, const CancelToken &cancel) const
{
    if (keptRanges.isEmpty())
        throw ToolError(noRangeSentence());
    // Checked for both ways of cutting: a copy would otherwise take an audio-only file or a damaged one as is.
    const SourceMedia::Video source = SourceMedia::openVideo(
        sourcePath, QStringLiteral("This file has no video to trim."), SourceMedia::unreadableVideo(), cancel);
    JobFiles::removeExisting(outputPath);
    if (mode == Mode::passthrough)
        exportPassthrough(sourcePath, outputPath, keptRanges.first(), progress, cancel);
    else
        exportComposition(source, outputPath, keptRanges, progress, cancel);
}

void VideoTrimmer::exportPassthrough(const QString &sourcePath, const QString &outputPath, const TimeRange &range,
                                     const ProgressCallback &progress, const CancelToken &cancel) const
{
    std::unique_ptr<ExportSession> session;
    try {
        session = ExportSession::create(sourcePath, ExportPreset::passthrough);
    } catch (const MediaError &cause) {
        throw ToolError(setUpSentence(), cause);
    }
    if (!session)
        throw ToolError(setUpSentence());
    session->setOutputPath(outputPath);
    session->setOutputFileType(MediaFileType::mp4);
    session->setTimeRange(cmRange(range));
    SourceMedia::runExport(*session, progress, cancel, failureSentence(), SourceMedia::unreadableVideo());
}

void VideoTrimmer::exportComposition(const SourceMedia::Video &source, const QString &outputPath,
                                     const QList<TimeRange> &keptRanges, const ProgressCallback &progress,
                                     const CancelToken &cancel) const
{
    const QString sourcePath = source.asset.path();
    const MediaTrack &video = source.track;
    const std::optional<MediaTrack> audio = source.asset.firstTrack(TrackKind::audio);

    Composition composition;
    const int videoID = composition.addTrack(TrackKind::video)->trackID();
    const std::optional<int> audioID =
        audio ? std::optional<int>(composition.addTrack(TrackKind::audio)->trackID()) : std::nullopt;

    MediaTime cursor{0, compositionTimeBase};
    for (const TimeRange &kept : keptRanges) {
        const MediaTimeRange range = cmRange(kept);
        composition.track(videoID)->insertTimeRange(range, sourcePath, video, cursor);
        if (audioID)
            composition.track(*audioID)->insertTimeRange(range, sourcePath, *audio, cursor);
        cursor = CompositionTime::plus(cursor, range.duration);
    }
    // Rotated recordings keep their orientation.
    composition.track(videoID)->setPreferredTransform(
        transformForRotation(video.rotationDegrees, video.mirrored, video.codedSize));

    std::unique_ptr<ExportSession> session = ExportSession::create(composition, ExportPreset::highestQuality);
    if (!session)
        throw ToolError(setUpSentence());
    session->setOutputPath(outputPath);
    session->setOutputFileType(MediaFileType::mp4);
    SourceMedia::runExport(*session, progress, cancel, failureSentence(), SourceMedia::unreadableVideo());
}
