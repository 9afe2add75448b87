// Runs one of our video processors on the files named on the command line, for bench/run to time against
// the ffmpeg program doing the same work. Also prints the geometry our processors pick, so that the ffmpeg
// side can be given exactly the same crop and logo placement.

#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Core/Error.h"
#include "Platform/Media/MediaAsset.h"
#include "Tools/Shared/WatermarkDescription.h"
#include "Tools/Video/Merge/VideoMerger.h"
#include "Tools/Video/ResizeCrop/ResizeCropOptions.h"
#include "Tools/Video/ResizeCrop/VideoResizeCropper.h"
#include "Tools/Video/Speed/VideoSpeedChanger.h"
#include "Tools/Video/Watermark/VideoWatermarker.h"

#include <QCoreApplication>
#include <QStringList>
#include <QUrl>

#include <cmath>
#include <cstdio>
#include <exception>
#include <functional>

namespace {

// Dispatches one named operation per run: main strips the program name, run matches the operation
// together with its argument count, and a mismatch ends in the usage text. The processing commands
// write an output file, while the two filter commands only print a line to standard output. Both
// kinds build their settings through the same helpers, portraitCrop and logoSpec, so a change
// there reaches the processor and the printed filter together. Failures travel as exceptions to
// main, giving exit status 1, against 2 for wrong usage and 0 for success.
int usage()
{
    std::fputs("usage: pellovane-bench crop SOURCE OUTPUT\n"
               "       pellovane-bench watermark SOURCE LOGO OUTPUT\n"
               "       pellovane-bench speed SOURCE OUTPUT\n"
               "       pellovane-bench merge FIRST SECOND OUTPUT\n"
               "       pellovane-bench crop-filter SOURCE       (the same crop as an ffmpeg filter)\n"
               "       pellovane-bench logo-filter SOURCE LOGO  (the same logo placement as an ffmpeg filter)\n",
               stderr);
    return 2;
}

// Throws ToolError when the file has no video track, so callers can use the returned track without
// a check of their own.
MediaTrack firstVideo(const QString &path)
{
    const MediaAsset asset = MediaAsset::open(path, CancelToken::none());
    const std::optional<MediaTrack> video = asset.firstTrack(TrackKind::video);
    if (!video)
        throw ToolError(QStringLiteral("%1 has no video.").arg(path));
    return *video;
}

/// The 9:16 crop the resize tool makes of the upright picture of `source`.
ResizeCropOptions portraitCrop(const QSizeF &shown)
{
    ResizeCropOptions options;
    options.aspect = CropAspect::r9x16;
    // Computed from the aspect set just above, so the order matters. The result is in fractions of
    // the picture, which is why cropFilter multiplies it by the shown size.
    options.cropNorm = ResizeCropOptions::centeredCrop(options.aspect, shown);
    return options;
}

WatermarkSpec logoSpec(const QString &logo)
{
    WatermarkSpec spec;
    spec.logoEnabled = true;
    spec.logoURL = QUrl::fromLocalFile(logo);
    return spec;
}

void crop(const QString &source, const QString &output)
{
    // The display size feeds both the crop rectangle and the output size, so the two describe the
    // same picture.
    const QSizeF shown(firstVideo(source).displaySize);
    const ResizeCropOptions options = portraitCrop(shown);
    VideoResizeCropper().exportVideo(source, output, options.cropNorm, options.outputPixelSize(shown), {},
                                     CancelToken::none());
}

/// ffmpeg's crop of the same pixels: the crop rectangle rounded to whole, even pixels, at the output size.
QString cropFilter(const QString &source)
{
    const QSizeF shown(firstVideo(source).displaySize);
    const ResizeCropOptions options = portraitCrop(shown);
    const QSizeF size = options.outputPixelSize(shown);
    // Halving, rounding and doubling gives the nearest even number: 656.25 becomes 328.125, then
    // 328, then 656.
    const auto even = [](double value) { return 2 * int(std::lround(value / 2)); };
    return QStringLiteral("crop=%1:%2:%3:%4")
        .arg(int(size.width()))
        .arg(int(size.height()))
        .arg(even(options.cropNorm.x() * shown.width()))
        .arg(even(options.cropNorm.y() * shown.height()));
}

/// ffmpeg's overlay of the same logo: scaled to the size our watermark gives it, at the same place and
/// opacity.
QString logoFilter(const QString &source, const QString &logo)
{
    // Uses the same logoSpec as the watermark command. An empty list means there is no logo to
    // place, so it is reported as an error before first() is called.
    const QList<VideoOverlay> overlays = VideoWatermarker::buildOverlay(firstVideo(source).displaySize, logoSpec(logo));
    if (overlays.isEmpty())
        throw ToolError(QStringLiteral("The logo %1 cannot be read.").arg(logo));
    const VideoOverlay &overlay = overlays.first();
    // The source must be ffmpeg's first input and the logo its second, as [0:v] and [1:v] expect.
    // The rgba step gives the logo an alpha channel for the opacity to scale.
    return QStringLiteral("[1:v]scale=%1:%2,format=rgba,colorchannelmixer=aa=%3[logo];[0:v][logo]overlay=%4:%5")
        .arg(std::lround(overlay.frame.width()))
        .arg(std::lround(overlay.frame.height()))
        .arg(overlay.opacity, 0, 'f', 3)
        .arg(std::lround(overlay.frame.x()))
        .arg(std::lround(overlay.frame.y()));
}

int run(const QStringList &arguments)
{
    // value(0) yields an empty string when nothing was given, so that case falls through to usage
    // instead of failing on an index.
    const QString operation = arguments.value(0);
    const qsizetype count = arguments.size() - 1;
    // Checking the count along with the name keeps every at() below in range.
    if (operation == QLatin1String("crop") && count == 2) {
        crop(arguments.at(1), arguments.at(2));
    } else if (operation == QLatin1String("watermark") && count == 3) {
        VideoWatermarker().watermark(arguments.at(1), arguments.at(3), logoSpec(arguments.at(2)), {},
                                     CancelToken::none());
    } else if (operation == QLatin1String("speed") && count == 2) {
        VideoSpeedChanger().change(arguments.at(1), arguments.at(2), 2.0, {}, CancelToken::none());
    } else if (operation == QLatin1String("merge") && count == 3) {
        const MediaTrack first = firstVideo(arguments.at(1));
        // The merged video takes its size and rate from the first clip. The rate is rounded to a
        // whole number, so 30000/1001 becomes 30, and 30 also stands in when the track has no
        // valid rate.
        const int rate = int(std::lround(first.frameRate.isValid() ? first.frameRate.toDouble() : 30.0));
        VideoMerger().merge({arguments.at(1), arguments.at(2)}, first.displaySize, rate, arguments.at(3), {},
                            CancelToken::none());
    } else if (operation == QLatin1String("crop-filter") && count == 1) {
        std::printf("%s\n", qPrintable(cropFilter(arguments.at(1))));
    } else if (operation == QLatin1String("logo-filter") && count == 2) {
        std::printf("%s\n", qPrintable(logoFilter(arguments.at(1), arguments.at(2))));
    } else {
        return usage();
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    try {
        return run(arguments);
    } catch (const ToolError &error) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(error.userMessage()),
                     qPrintable(Error::describe(std::current_exception())));
    } catch (const std::exception &) {
        std::fprintf(stderr, "%s\n", qPrintable(Error::describe(std::current_exception())));
    }
    return 1;
}
