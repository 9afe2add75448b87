#include "Tools/AI/BlurFaces/VideoBlurrer.h"

#include "Engine/JobFiles.h"
#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Media/Composition.h"
#include "Platform/Media/ExportSession.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaReader.h"
#include "Platform/Media/MediaWriter.h"
#include "Platform/Vision/TextRecognitionThreads.h"
#include "Platform/Vision/VisionError.h"
#include "Tools/AI/BlurFaces/FaceBlurProcessor.h"
#include "Tools/AI/BlurFaces/HeldBoxes.h"
#include "Tools/AI/BlurFaces/RegionDetectors.h"
#include "Tools/Shared/AacCheck.h"
#include "Tools/Shared/OrderedWork.h"
#include "Tools/Shared/SourceMedia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>
#include <vector>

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

/// Faces and bodies are searched on a copy of each frame at most this many pixels on its long side: a face
/// found there is still one a viewer could recognise, and a 1080p frame costs a quarter of the time.
constexpr int faceSearchSide = 960;

/// `picture` reduced to `faceSearchSide` on its long side, or itself when it is no larger.
QImage searchCopy(const QImage &picture)
{
    const int longest = std::max(picture.width(), picture.height());
    if (longest <= faceSearchSide)
        return picture;
    const double factor = double(longest) / faceSearchSide;
    return picture.scaled(QSize(int(std::lround(picture.width() / factor)), int(std::lround(picture.height() / factor))),
                          Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

/// Boxes found in `copy` in the pixels of the `picture` it was made from.
QList<QRectF> scaledBack(const QList<QRectF> &boxes, const QImage &copy, const QImage &picture)
{
    if (copy.size() == picture.size())
        return boxes;
    const double sx = double(picture.width()) / copy.width();
    const double sy = double(picture.height()) / copy.height();
    QList<QRectF> out;
    out.reserve(boxes.size());
    for (const QRectF &r : boxes)
        out << QRectF(r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy);
    return out;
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

/// What the search of one frame found, in its own pixels: its faces at a quick look (merged, unpadded); on
/// every `closeSearchInterval`-th frame the small faces only a close look finds and the heads of its upper
/// bodies (unpadded), and on every `plateFrameInterval`-th frame its plate regions (padded).
struct FrameRegions {
    QList<QRectF> faces;
    std::optional<QList<QRectF>> smallFaces;
    std::optional<QList<QRectF>> heads;
    std::optional<QList<QRectF>> plates;
};

/// A decoded, upright frame waiting for its regions, and for those of the close search after it.
struct WaitingFrame {
    QImage picture;
    MediaTime time;
    std::int64_t index = 0;
    std::optional<FrameRegions> found;
};

/// The first frame after `index` that is searched closely.
std::int64_t nextCloseSearch(std::int64_t index)
{
    return (index / VideoBlurrer::closeSearchInterval + 1) * VideoBlurrer::closeSearchInterval;
}

/// Frames searched side by side: one per core, each worker with detectors of its own.
int searchWorkers()
{
    return std::max(1, QThread::idealThreadCount());
}

/// How many frames may wait for their regions at once: a few per worker, so that a slow plate reading does
/// not stall the others, but never more than about `framesInFlightBytes` of pictures.
constexpr qint64 framesInFlightBytes = 384LL * 1024 * 1024;
std::size_t framesInFlight(int workers, QSize size)
{
    const qint64 frameBytes = std::max<qint64>(1, qint64(size.width()) * size.height() * 4);
    // Never too few to reach from a frame to the close search after it.
    const qint64 fewest = std::max<qint64>(workers + 1, VideoBlurrer::closeSearchInterval + 1);
    return std::size_t(std::clamp<qint64>(framesInFlightBytes / frameBytes, fewest, std::max(fewest, 4LL * workers)));
}

/// Encodes the upright, filtered picture of `video` into a file of its own (video only). Frames are decoded
/// and encoded in order on this thread; their regions are searched on workers, several frames at once.
void writePicture(const SourceMedia::Video &source, const QString &to, const BlurFacesOptions &options,
                  std::vector<std::unique_ptr<RegionDetectors>> &detectors,
                  const VideoBlurrer::DetectorFactory &makeDetectors, const ProgressCallback &progress,
                  const CancelToken &cancel)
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

    // Each worker touches only its own slot; the first set was made (and checked) by the caller.
    const auto search = [&](const QImage &picture, std::int64_t index, int worker) {
        cancel.throwIfCancelled();
        TextRecognitionThreads::keepToThisThread(); // frames are searched one per core already
        std::unique_ptr<RegionDetectors> &own = detectors[size_t(worker)];
        if (!own)
            own = makeDetectors(options);
        if (!own)
            throw VisionError(QStringLiteral("set up the detectors"), QStringLiteral("no detectors were made"));
        FrameRegions regions;
        const bool close = index % VideoBlurrer::closeSearchInterval == 0;
        if (options.blurFaces) {
            const QImage copy = searchCopy(picture);
            const QList<QRectF> faces = FaceBlurProcessor::detectQuickFaces(copy, *own);
            regions.faces = scaledBack(faces, copy, picture);
            if (close) {
                regions.smallFaces = scaledBack(FaceBlurProcessor::detectSmallFaces(copy, *own, faces), copy, picture);
                regions.heads = scaledBack(FaceBlurProcessor::detectHeads(copy, *own, false), copy, picture);
            }
        }
        if (options.blurPlates && index % VideoBlurrer::plateFrameInterval == 0)
            regions.plates = FaceBlurProcessor::plateRegions(picture, *own);
        return regions;
    };
    OrderedWork<FrameRegions> searches(int(detectors.size()));
    const std::size_t window = framesInFlight(searches.workers(), encoding.size);
    std::deque<WaitingFrame> waiting; // the frames from `waiting.front().index` on, in order
    std::int64_t submitted = 0;       // frames submitted to the search so far
    std::int64_t taken = 0;           // frames whose regions are known so far
    HeldBoxes smallFaces(VideoBlurrer::holdFrames);
    QList<QRectF> heads;
    QList<QRectF> plates;
    bool ended = false;
    for (;;) {
        cancel.throwIfCancelled();
        // Keep the workers fed, then hand the oldest frame on once its regions and those of the close
        // search after it are known (the window always reaches that far).
        while (!ended && waiting.size() < window) {
            std::optional<VideoFrame> frame = reader.nextVideoFrame();
            if (!frame) {
                ended = true;
                break;
            }
            QImage picture = frame->toImage();
            if (!upright.isIdentity())
                picture = picture.transformed(upright);
            searches.submit([&search, picture, at = submitted](int worker) { return search(picture, at, worker); });
            waiting.push_back({std::move(picture), frame->time(), submitted, std::nullopt});
            ++submitted;
        }
        if (waiting.empty())
            break;
        const std::int64_t first = waiting.front().index;
        const std::int64_t needed = ended ? std::min(nextCloseSearch(first), submitted - 1) : nextCloseSearch(first);
        while (taken <= needed && taken < submitted) {
            FrameRegions found = searches.takeNext();
            if (found.smallFaces)
                smallFaces.add(taken, *found.smallFaces);
            waiting[std::size_t(taken - first)].found = std::move(found);
            ++taken;
        }
        if (taken <= needed)
            continue; // the close search after this frame is not decoded yet

        WaitingFrame next = std::move(waiting.front());
        waiting.pop_front();
        const QRectF extent(QPointF(0, 0), next.picture.size());
        if (next.found->heads)
            heads = *next.found->heads;
        if (next.found->plates)
            plates = *next.found->plates;
        QList<QRectF> regions;
        if (options.blurFaces)
            regions << FaceBlurProcessor::faceRegions(extent, next.found->faces + smallFaces.at(next.index, extent),
                                                      heads);
        if (options.blurPlates)
            regions << plates;
        if (!regions.isEmpty())
            next.picture = FaceBlurProcessor::blur(next.picture, regions, options.style);
        writer.appendVideo(out, VideoFrame::fromImage(next.picture, next.time));
        if (duration > 0)
            progress(picturePart * std::clamp(next.time.seconds() / duration, 0.0, 1.0));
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
    // The face models are loaded once and shared by the workers' detectors.
    const VideoBlurrer::DetectorFactory makeDetectors =
        detectorFactory ? detectorFactory
                        : [faceModel = options.blurFaces ? VisionRegionDetectors::loadFaceModel(VisionModelFiles())
                                                         : nullptr](const BlurFacesOptions &chosen) {
                              return std::make_unique<VisionRegionDetectors>(chosen, faceModel);
                          };
    std::vector<std::unique_ptr<RegionDetectors>> detectors(static_cast<size_t>(searchWorkers()));
    try {
        detectors.front() = makeDetectors(options);
    } catch (const VisionError &error) {
        throw ToolError(setUpFailed(), error);
    }
    if (!detectors.front())
        throw ToolError(setUpFailed());
    JobFiles::removeExisting(outputPath);

    const ScratchFile picture(scratchPath(outputPath, QStringLiteral("picture.mp4")));
    const ScratchFile sound(scratchPath(outputPath, QStringLiteral("sound.m4a")));
    try {
        writePicture(source, picture.path(), options, detectors, makeDetectors, progress, cancel);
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
