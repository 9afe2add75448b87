#include "Tools/Video/Trim/VideoTrimmer.h"

#include "Engine/FileSystemError.h"
#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Media/Composition.h"
#include "Platform/Media/ExportSession.h"
#include "Platform/Media/MediaAsset.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaReader.h"
#include "Tools/Shared/ExportDriver.h"

#include <QFile>
#include <QFileInfo>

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

void removeOldOutput(const QString &path)
{
    QFile old(path);
    if (QFileInfo::exists(path) && !old.remove())
        throw FileSystemError(QStringLiteral("remove"), path, old.errorString());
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

VideoTrimmer::Mode VideoTrimmer::mode(const QList<TimeRange> &keptRanges, const QString &path)
{
    if (keptRanges.size() != 1)
        return Mode::reencode;
    const double start = keptRanges.first().start;
    if (start <= startTolerance)
        return Mode::passthrough;
    QList<double> keyFrames;
    try {
        keyFrames = keyframeTimes(path, start + scanMargin);
    } catch (const std::exception &) {
        // A file whose key frames cannot be read is cut by re-encoding.
    }
    for (double keyFrame : keyFrames) {
        if (std::abs(keyFrame - start) < keyFrameTolerance)
            return Mode::passthrough;
    }
    return Mode::reencode;
}

QList<double> VideoTrimmer::keyframeTimes(const QString &path, double limit)
{
    const MediaAsset asset = MediaAsset::open(path, CancelToken::none());
    const std::optional<MediaTrack> video = asset.firstTrack(TrackKind::video);
    if (!video)
        return {};
    MediaReader reader = MediaReader::packets(path, video->index, CancelToken::none());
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
    removeOldOutput(outputPath);
    if (mode == Mode::passthrough)
        exportPassthrough(sourcePath, outputPath, keptRanges.first(), progress, cancel);
    else
        exportComposition(sourcePath, outputPath, keptRanges, progress, cancel);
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
    ExportDriver::run(*session, progress, cancel, failureSentence());
}

void VideoTrimmer::exportComposition(const QString &sourcePath, const QString &outputPath,
                                     const QList<TimeRange> &keptRanges, const ProgressCallback &progress,
                                     const CancelToken &cancel) const
{
    const MediaAsset asset = MediaAsset::open(sourcePath, cancel);
    const std::optional<MediaTrack> video = asset.firstTrack(TrackKind::video);
    if (!video)
        throw ToolError(QStringLiteral("This file has no video to trim."));
    const std::optional<MediaTrack> audio = asset.firstTrack(TrackKind::audio);

    Composition composition;
    const int videoID = composition.addTrack(TrackKind::video)->trackID();
    const std::optional<int> audioID =
        audio ? std::optional<int>(composition.addTrack(TrackKind::audio)->trackID()) : std::nullopt;

    MediaTime cursor{0, compositionTimeBase};
    for (const TimeRange &kept : keptRanges) {
        const MediaTimeRange range = cmRange(kept);
        composition.track(videoID)->insertTimeRange(range, sourcePath, *video, cursor);
        if (audioID)
            composition.track(*audioID)->insertTimeRange(range, sourcePath, *audio, cursor);
        cursor = CompositionTime::plus(cursor, range.duration);
    }
    // Rotated recordings keep their orientation.
    composition.track(videoID)->setPreferredTransform(
        transformForRotation(video->rotationDegrees, video->mirrored, video->codedSize));

    std::unique_ptr<ExportSession> session = ExportSession::create(composition, ExportPreset::highestQuality);
    if (!session)
        throw ToolError(setUpSentence());
    session->setOutputPath(outputPath);
    session->setOutputFileType(MediaFileType::mp4);
    ExportDriver::run(*session, progress, cancel, failureSentence());
}
