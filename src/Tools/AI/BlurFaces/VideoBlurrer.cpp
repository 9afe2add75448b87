#include "Tools/AI/BlurFaces/VideoBlurrer.h"

#include "Engine/JobFiles.h"
#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Media/Composition.h"
#include "Platform/Media/ExportSession.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaReader.h"
#include "Platform/Media/MediaWriter.h"
#include "Platform/Vision/VisionError.h"
#include "Tools/AI/BlurFaces/FaceBlurProcessor.h"
#include "Tools/AI/BlurFaces/RegionDetectors.h"
#include "Tools/Shared/AacCheck.h"
#include "Tools/Shared/SourceMedia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

/// Shares of the progress bar: the picture pass, then the sound, then joining them.
constexpr double picturePart = 0.9;
constexpr double soundPart = 0.05;

QString noVideo()
{
    return QStringLiteral("This file has no video to blur.");
}

QString setUpFailed()
{
    return QStringLiteral("Couldn't set up the blur export.");
}

QString finishFailed()
{
    return QStringLiteral("Couldn't finish the blurred video.");
}

/// Faces are searched on a copy of each frame at most this many pixels on its long side: a face a cascade
/// can find there is still one a viewer could recognise, and a 1080p frame costs a quarter of the time.
constexpr int faceSearchSide = 960;

/// The face and head regions of `picture`, searched on a reduced copy and scaled back.
QList<QRectF> faceRegionsOf(const QImage &picture, RegionDetectors &detectors)
{
    const int longest = std::max(picture.width(), picture.height());
    if (longest <= faceSearchSide)
        return FaceBlurProcessor::faceRegions(picture, detectors, false);
    const double factor = double(longest) / faceSearchSide;
    const QImage reduced =
        picture.scaled(QSize(int(std::lround(picture.width() / factor)), int(std::lround(picture.height() / factor))),
                       Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QList<QRectF> regions;
    for (const QRectF &r : FaceBlurProcessor::faceRegions(reduced, detectors, false)) {
        const QRectF full(r.x() * picture.width() / reduced.width(), r.y() * picture.height() / reduced.height(),
                          r.width() * picture.width() / reduced.width(), r.height() * picture.height() / reduced.height());
        regions << full.intersected(QRectF(0, 0, picture.width(), picture.height()));
    }
    return regions;
}

/// A scratch file beside the output that is removed however the run ends.
class ScratchFile {
public:
    explicit ScratchFile(QString path) : m_path(std::move(path)) { QFile::remove(m_path); }
    ~ScratchFile() { QFile::remove(m_path); }
    ScratchFile(const ScratchFile &) = delete;
    ScratchFile &operator=(const ScratchFile &) = delete;
    const QString &path() const { return m_path; }

private:
    QString m_path;
};

QString scratchPath(const QString &outputPath, const QString &suffix)
{
    const QFileInfo info(outputPath);
    return info.dir().filePath(QStringLiteral(".%1.%2").arg(info.completeBaseName(), suffix));
}

/// Encodes the upright, filtered picture of `video` into a file of its own (video only).
void writePicture(const SourceMedia::Video &source, const QString &to, const BlurFacesOptions &options,
                  RegionDetectors &detectors, const ProgressCallback &progress, const CancelToken &cancel)
{
    const MediaTrack &track = source.track;
    const QTransform upright = transformForRotation(track.rotationDegrees, track.mirrored, track.codedSize);
    const QSize display = track.displaySize;
    VideoEncoding encoding;
    encoding.size = QSize(std::max(2, display.width() & ~1), std::max(2, display.height() & ~1));
    if (track.frameRate.num > 0 && track.frameRate.den > 0)
        encoding.frameRate = track.frameRate;
    encoding.preset = QStringLiteral("fast");

    MediaReader::VideoSettings decoded;
    decoded.toneMapToRec709 = true; // the filtered picture is written as SDR Rec. 709
    MediaReader reader = MediaReader::video(source.asset.path(), track.index, decoded, cancel);
    MediaWriter writer(to, MediaFileType::mp4, cancel);
    const int out = writer.addVideoTrack(encoding);
    writer.start();
    const double duration = source.duration.seconds();
    QList<QRectF> plates;
    for (std::int64_t index = 0;; ++index) {
        cancel.throwIfCancelled();
        std::optional<VideoFrame> frame = reader.nextVideoFrame();
        if (!frame)
            break;
        QImage picture = frame->toImage();
        if (!upright.isIdentity())
            picture = picture.transformed(upright);
        QList<QRectF> regions;
        if (options.blurFaces)
            regions << faceRegionsOf(picture, detectors);
        if (options.blurPlates) {
            if (index % VideoBlurrer::plateFrameInterval == 0)
                plates = FaceBlurProcessor::plateRegions(picture, detectors);
            regions << plates;
        }
        if (!regions.isEmpty())
            picture = FaceBlurProcessor::blur(picture, regions, options.style);
        writer.appendVideo(out, VideoFrame::fromImage(picture, frame->time()));
        if (duration > 0)
            progress(picturePart * std::clamp(frame->time().seconds() / duration, 0.0, 1.0));
    }
    writer.finish();
}

/// Sound the MPEG-4 file can take as it is: the source's own AAC-LC track, or that sound encoded as AAC
/// into `scratch`. Nothing when the source has no sound.
std::optional<std::pair<QString, MediaTrack>> soundFor(const SourceMedia::Video &source, const QString &scratch,
                                                       const ProgressCallback &progress, const CancelToken &cancel)
{
    const std::optional<MediaTrack> sound = source.asset.firstTrack(TrackKind::audio);
    if (!sound)
        return std::nullopt;
    if (AacCheck::isAAC(*sound))
        return std::make_pair(source.asset.path(), *sound);
    std::unique_ptr<ExportSession> session = ExportSession::create(source.asset.path(), ExportPreset::m4aAudio);
    if (!session)
        return std::nullopt;
    session->setOutputPath(scratch);
    session->setOutputFileType(MediaFileType::m4a);
    SourceMedia::runExport(
        *session, [&](double f) { progress(picturePart + soundPart * f); }, cancel, finishFailed(),
        SourceMedia::unreadableVideo());
    const std::optional<MediaTrack> encoded = MediaAsset::open(scratch, cancel).firstTrack(TrackKind::audio);
    if (!encoded)
        throw ToolError(finishFailed(), QStringLiteral("the encoded sound has no audio track"));
    return std::make_pair(scratch, *encoded);
}

void insertWhole(Composition &composition, TrackKind kind, const QString &path, const MediaTrack &track,
                 const MediaTime &duration)
{
    CompositionTrack *into = composition.addTrack(kind);
    if (!into)
        throw ToolError(setUpFailed());
    const MediaTimeRange whole{MediaTime{0, compositionTimeBase}, duration.rescaled(compositionTimeBase)};
    if (whole.duration.value > 0)
        into->insertTimeRange(whole, path, track, MediaTime{0, compositionTimeBase});
}

} // namespace

namespace VideoBlurrer {

void blur(const QString &sourcePath, const QString &outputPath, const BlurFacesOptions &options,
          const ProgressCallback &progress, const CancelToken &cancel, const DetectorFactory &detectorFactory)
{
    const SourceMedia::Video source =
        SourceMedia::openVideo(sourcePath, noVideo(), SourceMedia::unreadableVideo(), cancel);
    std::unique_ptr<RegionDetectors> detectors;
    try {
        detectors = detectorFactory ? detectorFactory(options) : std::make_unique<VisionRegionDetectors>(options);
    } catch (const VisionError &error) {
        throw ToolError(setUpFailed(), error);
    }
    if (!detectors)
        throw ToolError(setUpFailed());
    JobFiles::removeExisting(outputPath);

    const ScratchFile picture(scratchPath(outputPath, QStringLiteral("picture.mp4")));
    const ScratchFile sound(scratchPath(outputPath, QStringLiteral("sound.m4a")));
    try {
        writePicture(source, picture.path(), options, *detectors, progress, cancel);
    } catch (const MediaError &error) {
        if (error.stage() == QLatin1String("write"))
            throw ToolError(finishFailed(), error);
        throw ToolError(SourceMedia::unreadableVideo(), error);
    } catch (const VisionError &error) {
        throw ToolError(finishFailed(), error);
    }

    Composition composition;
    try {
        const MediaAsset blurred = MediaAsset::open(picture.path(), cancel);
        const std::optional<MediaTrack> blurredTrack = blurred.firstTrack(TrackKind::video);
        const std::optional<MediaTime> blurredDuration = blurred.duration();
        if (!blurredTrack || !blurredDuration)
            throw ToolError(finishFailed(), QStringLiteral("the blurred picture has no video track"));
        insertWhole(composition, TrackKind::video, picture.path(), *blurredTrack, *blurredDuration);
        if (const auto audio = soundFor(source, sound.path(), progress, cancel))
            insertWhole(composition, TrackKind::audio, audio->first, audio->second, source.duration);
    } catch (const MediaError &error) {
        throw ToolError(finishFailed(), error);
    }
    std::unique_ptr<ExportSession> session = ExportSession::create(composition, ExportPreset::passthrough);
    if (!session)
        throw ToolError(setUpFailed());
    session->setOutputPath(outputPath);
    session->setOutputFileType(MediaFileType::mp4);
    SourceMedia::runExport(
        *session, [&](double f) { progress(picturePart + soundPart + (1 - picturePart - soundPart) * f); }, cancel,
        finishFailed(), SourceMedia::unreadableVideo());
    progress(1.0);
}

} // namespace VideoBlurrer
