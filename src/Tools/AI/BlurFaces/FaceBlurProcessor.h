#pragma once

#include "Tools/AI/BlurFaces/BlurStyle.h"
#include "Tools/AI/BlurFaces/FaceBlurGeometry.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QUrl>

#include <functional>

class RegionDetectors;

/// Finds and hides faces, heads and number plates in one upright picture. Rectangles are bottom-up pixels
/// of the picture (FaceBlurGeometry). Stateless: the detectors passed in carry the only state, so any
/// thread may call it with detectors of its own.
namespace FaceBlurProcessor {

/// Runs `detect` on each tile of the picture (cut out, moved to the origin and scaled by the plan's scale)
/// and maps what it finds back into the picture; unmerged, tile by tile.
QList<QRectF> tiledRects(const QImage &image, const FaceBlurGeometry::TilePlan &plan,
                         const std::function<QList<QRectF>(const QImage &)> &detect);

/// Merged face boxes, unpadded: a whole-picture pass, plus the face tiles when `thorough`.
QList<QRectF> detectFaces(const QImage &image, RegionDetectors &detectors, bool thorough);
/// A video frame's faces in the detectors' two looks (RegionDetectors::quickFaces and smallFaces), merged
/// and unpadded; the small ones without those the quick look found already (`seen`).
QList<QRectF> detectQuickFaces(const QImage &image, RegionDetectors &detectors);
QList<QRectF> detectSmallFaces(const QImage &image, RegionDetectors &detectors, const QList<QRectF> &seen);
/// Head boxes of the merged upper bodies, unpadded: a whole-picture pass, plus the body tiles when `thorough`.
QList<QRectF> detectHeads(const QImage &image, RegionDetectors &detectors, bool thorough);

/// Faces, then the heads no face already covers, each padded by 0.28 and clipped.
QList<QRectF> faceRegions(const QImage &image, RegionDetectors &detectors, bool thorough);
/// The same for faces and heads found already (unpadded) in a picture of `extent`.
QList<QRectF> faceRegions(const QRectF &extent, const QList<QRectF> &faces, const QList<QRectF> &heads);
/// The lines of text that look like plates, each padded by 0.12 and clipped; one pass on the whole picture.
QList<QRectF> plateRegions(const QImage &image, RegionDetectors &detectors);

/// Everything `options` asks to hide: faces and heads first, then plates. Empty for an empty picture.
QList<QRectF> detectRegions(const QImage &image, const BlurFacesOptions &options, RegionDetectors &detectors,
                            bool thorough);

/// The picture with each region hidden in `style`, one after another (an overlap is filtered twice).
QImage blur(const QImage &image, const QList<QRectF> &regions, BlurStyle style);

/// "jpg" when the file name's extension names a JPEG, else "png".
QString imageOutputExtension(const QUrl &url);

/// Writes `image` to `destination` as a JPEG when `like` names one, else as a PNG, with no metadata at all.
/// Throws ToolError "Pellovane couldn't create the image file." or "Pellovane couldn't finish writing the
/// image file.", carrying the cause.
void writeImage(const QImage &image, const QUrl &destination, const QUrl &like);

/// Reads the photo at `source` upright, hides what `options` asks for (thorough search) and writes it to
/// `destination`. Throws ToolError "Pellovane couldn't read this image.", "Pellovane couldn't finish the
/// image." (also when the detectors cannot be loaded) and those of `writeImage`.
void blurImage(const QUrl &source, const QUrl &destination, const BlurFacesOptions &options);
/// The same with the caller's detectors.
void blurImage(const QUrl &source, const QUrl &destination, const BlurFacesOptions &options,
               RegionDetectors &detectors);

} // namespace FaceBlurProcessor
