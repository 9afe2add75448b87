/*
 * Puts a logo and text over a video by handing still image layers to an export session.
 * `watermark` opens the source, asks `composition` for the picture settings, and `composition` in
 * turn fills in the layers from `buildOverlay`, which places each one with `frame`. The frame size
 * has to be known before the layers are made, because their sizes and positions are worked out
 * from it. The old output is removed only after `composition` has accepted the source and the
 * spec, so a refused request leaves that file in place.
 */
#include "Tools/Video/Watermark/VideoWatermarker.h"

#include "Engine/JobFiles.h"
#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Media/ExportSession.h"
#include "Platform/Media/MediaAsset.h"
#include "Tools/Shared/SourceMedia.h"
#include "Tools/Shared/WatermarkGraphics.h"
#include "Tools/Video/Color/VideoColor.h"

namespace {

using WatermarkGraphics::textWidthLimit;

QString noVideoSentence()
{
    return QStringLiteral("This file has no video to watermark.");
}

} // namespace

QRectF VideoWatermarker::frame(const WatermarkPlacement &center, const QSizeF &size, const QSizeF &renderSize)
{
    return WatermarkGraphics::layerRectTopDown(center, size, renderSize);
}

QList<VideoOverlay> VideoWatermarker::buildOverlay(QSize renderSize, const WatermarkSpec &spec)
{
    const QSizeF frameSize(renderSize);
    QList<VideoOverlay> layers;
    if (spec.logoEnabled && spec.logoURL) {
        if (const std::optional<QImage> logo = WatermarkGraphics::loadImage(*spec.logoURL)) {
            // The size and the rectangle both come from this one clamped copy, so they agree even
            // when the stored placement is out of range.
            const WatermarkPlacement placement =
                spec.logoPlacement.clamped(WatermarkSpec::logoMinSize, WatermarkSpec::logoMaxSize);
            const QSizeF size = WatermarkGraphics::logoSize(placement, logo->size(), frameSize.width());
            layers << VideoOverlay{*logo, frame(placement, size, frameSize), placement.opacity};
        }
    }
    if (spec.drawsText()) {
        const WatermarkPlacement placement =
            spec.textPlacement.clamped(WatermarkSpec::textMinSize, WatermarkSpec::textMaxSize);
        // Text is sized from the frame's height, while the logo above is sized from its width. On
        // a 1920×1080 frame a clamped fraction of 0.05 asks for text of 54, and the last argument
        // limits its width to `textWidthLimit` × 1920.
        const std::optional<QImage> text = WatermarkGraphics::textImage(
            spec.trimmedText(), placement.sizeFraction * frameSize.height(), spec.textColor, spec.textBold,
            spec.textItalic, spec.textDesign, textWidthLimit * frameSize.width());
        if (text)
            layers << VideoOverlay{*text, frame(placement, QSizeF(text->size()), frameSize), placement.opacity};
    }
    return layers;
}

VideoComposition VideoWatermarker::composition(const MediaAsset &asset, const WatermarkSpec &spec)
{
    const std::optional<MediaTrack> video = asset.firstTrack(TrackKind::video);
    if (!video)
        throw ToolError(noVideoSentence());
    if (!spec.hasAnything())
        throw ToolError(WatermarkSpec::nothingToDrawMessage());
    VideoComposition composition = VideoColor::toneMapComposition(asset);
    if (!VideoColor::info(*video).isHDR())
        composition.color = ColorTags{}; // an SDR picture is drawn as it is, with no colour tags added
    // The render size comes from the tone-map composition, so it can be checked only now, and it
    // must be positive before `buildOverlay` scales the layers by it.
    if (composition.renderSize.width() <= 0 || composition.renderSize.height() <= 0)
        throw ToolError(QStringLiteral("Pellovane couldn't read this clip's size."));
    composition.overlays = buildOverlay(composition.renderSize, spec);
    return composition;
}

void VideoWatermarker::watermark(const QString &sourcePath, const QString &outputPath, const WatermarkSpec &spec,
                                 const ProgressCallback &progress, const CancelToken &cancel) const
{
    const SourceMedia::Video source =
        SourceMedia::openVideo(sourcePath, noVideoSentence(), SourceMedia::unreadableVideo(), cancel);
    const VideoComposition video = composition(source.asset, spec);
    JobFiles::removeExisting(outputPath);
    std::unique_ptr<ExportSession> session = ExportSession::create(sourcePath, ExportPreset::highestQuality);
    if (!session)
        throw ToolError(QStringLiteral("Couldn't set up the watermark export."));
    session->setOutputPath(outputPath);
    session->setOutputFileType(MediaFileType::mp4);
    session->setVideoComposition(video);
    SourceMedia::runExport(*session, progress, cancel, QStringLiteral("Couldn't finish the watermarked video."),
                           SourceMedia::unreadableVideo());
}
