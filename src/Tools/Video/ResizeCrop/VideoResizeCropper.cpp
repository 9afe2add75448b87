/*
 * Exports a cropped and scaled copy of a video by changing only its picture. The composition step
 * works out the upright frame, turns the fractional crop into pixels and replaces the layer's
 * transform; exportVideo then gives that composition to an export session opened on the source
 * file. The source is opened and checked before the old output is removed.
 */
#include "Tools/Video/ResizeCrop/VideoResizeCropper.h"

#include "Engine/JobFiles.h"
#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Media/ExportSession.h"
#include "Platform/Media/MediaAsset.h"
#include "Platform/Media/ToneMap.h"
#include "Tools/Shared/SourceMedia.h"
#include "Tools/Video/Color/VideoColor.h"

#include <algorithm>
#include <cmath>

namespace {

QString noVideoSentence()
{
    return QStringLiteral("This file has no video to crop.");
}

} // namespace

QSizeF VideoResizeCropper::displaySize(const QSizeF &natural, const QTransform &transform)
{
    // A rotation can move the rectangle away from the origin, but only its sides are used. 1920 by
    // 1080 under a quarter turn maps to 1080 by 1920.
    const QRectF shown = transform.mapRect(QRectF(QPointF(0, 0), natural));
    return QSizeF(std::abs(shown.width()), std::abs(shown.height()));
}

VideoComposition VideoResizeCropper::composition(const MediaAsset &asset, const QRectF &cropNorm,
                                                 const QSizeF &outputSize)
{
    const std::optional<MediaTrack> video = asset.firstTrack(TrackKind::video);
    if (!video)
        throw ToolError(noVideoSentence());
    const QTransform upright = transformForRotation(video->rotationDegrees, video->mirrored, video->codedSize);
    const QSizeF shown = displaySize(QSizeF(video->codedSize), upright);
    // Written as a negated comparison so that a NaN side is refused too.
    if (!(shown.width() > 0) || !(shown.height() > 0))
        throw ToolError(QStringLiteral("Pellovane couldn't read this video's size."));
    const double nominal = video->frameRate.toDouble();
    // 29.97 becomes 30 and 23.976 becomes 24; the result is the divisor of the frame duration
    // below.
    const int rate = int(std::lround(nominal > 1 ? nominal : 30.0));

    const double cropX = cropNorm.x() * shown.width();
    const double cropY = cropNorm.y() * shown.height();
    // The minimum of 2 pixels keeps the scale factors below from dividing by zero when the crop is
    // empty.
    const double cropWidth = std::max(2.0, cropNorm.width() * shown.width());
    const double cropHeight = std::max(2.0, cropNorm.height() * shown.height());
    const double width = std::max(2.0, outputSize.width());
    const double height = std::max(2.0, outputSize.height());

    // The plain composition of the asset carries the track's identity and its length; its picture is
    // replaced by the crop. Render coordinates run from the top-left corner downward, as the crop does, so
    // the crop's own top edge moves to the top of the frame.
    VideoComposition composition = VideoColor::toneMapComposition(asset);
    // The cast drops fractions while the scale below uses the full value, so the two agree for
    // whole sizes such as outputPixelSize returns.
    composition.renderSize = QSize(int(width), int(height));
    composition.frameDuration = Rational{1, std::max(1, rate)};
    composition.color = ToneMap::rec709();
    // A reference, so the new transform lands in the composition that is returned.
    VideoLayerInstruction &layer = composition.instructions.first().layers.first();
    // Qt applies the left factor first: turn upright, move the crop's corner to the origin, then
    // scale. With cropX 480, cropWidth 960 and an output width of 480, x = 480 maps to 0 and x =
    // 1440 maps to 480.
    layer.transforms = {TimedTransform{
        MediaTime{0, compositionTimeBase},
        upright * QTransform::fromTranslate(-cropX, -cropY) * QTransform::fromScale(width / cropWidth, height / cropHeight)}};
    return composition;
}

void VideoResizeCropper::exportVideo(const QString &sourcePath, const QString &outputPath, const QRectF &cropNorm,
                                     const QSizeF &outputSize, const ProgressCallback &progress,
                                     const CancelToken &cancel) const
{
    const SourceMedia::Video source =
        SourceMedia::openVideo(sourcePath, noVideoSentence(), SourceMedia::unreadableVideo(), cancel);
    const VideoComposition video = composition(source.asset, cropNorm, outputSize);
    // Done after the composition is built, so a source that is refused leaves an earlier output in
    // place.
    JobFiles::removeExisting(outputPath);
    std::unique_ptr<ExportSession> session = ExportSession::create(sourcePath, ExportPreset::highestQuality);
    if (!session)
        throw ToolError(QStringLiteral("Couldn't set up the crop."));
    session->setOutputPath(outputPath);
    session->setOutputFileType(MediaFileType::mp4);
    session->setVideoComposition(video);
    SourceMedia::runExport(*session, progress, cancel, QStringLiteral("Couldn't finish the cropped video."),
                           SourceMedia::unreadableVideo());
}
