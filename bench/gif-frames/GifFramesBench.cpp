// Runs the GIF tool (small preset) or the extract-frames tool (12 PNG frames) on one file, for
// bench/gif-frames/run to time against the ffmpeg program doing the same work. Also prints what our tools
// plan, so that the ffmpeg side is given exactly the same size, rate and times.

#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Core/Error.h"
#include "Platform/Media/MediaAsset.h"
#include "Tools/Video/ExtractFrames/ExtractFramesOptions.h"
#include "Tools/Video/ExtractFrames/VideoFrameExtractor.h"
#include "Tools/Video/Gif/GifPlanner.h"
#include "Tools/Video/Gif/VideoGifWriter.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <exception>

namespace {

int usage()
{
    std::fputs("usage: pellovane-bench-gif-frames gif SOURCE OUTPUT      (small preset, the whole clip)\n"
               "       pellovane-bench-gif-frames gif-plan SOURCE        (\"width height fps frames\")\n"
               "       pellovane-bench-gif-frames frames SOURCE FOLDER   (12 PNG frames)\n"
               "       pellovane-bench-gif-frames frame-times SOURCE     (the 12 times, one a line)\n",
               stderr);
    return 2;
}

GifPlan smallPlan(const QString &source)
{
    const MediaAsset asset = MediaAsset::open(source, CancelToken::none());
    const std::optional<MediaTrack> video = asset.firstTrack(TrackKind::video);
    const QSizeF shown = video ? QSizeF(video->displaySize) : QSizeF();
    return GifPlanner::plan(GifOptions(), asset.durationSeconds().value_or(0), shown);
}

ExtractFramesOptions twelvePngs()
{
    ExtractFramesOptions options;
    options.selection = FrameSelection::count;
    options.frameCount = 12;
    return options;
}

int run(const QStringList &arguments)
{
    if (arguments.size() < 2)
        return usage();
    const QString &command = arguments[0];
    const QString &source = arguments[1];
    if (command == QLatin1String("gif-plan") && arguments.size() == 2) {
        const GifPlan plan = smallPlan(source);
        std::printf("%d %d %g %d\n", plan.width, plan.height, plan.fps, plan.frameCount);
        return 0;
    }
    if (command == QLatin1String("gif") && arguments.size() == 3) {
        VideoGifWriter::write(source, arguments[2], smallPlan(source), {}, CancelToken::none());
        return 0;
    }
    if (command == QLatin1String("frame-times") && arguments.size() == 2) {
        const MediaAsset asset = MediaAsset::open(source, CancelToken::none());
        for (const double time : twelvePngs().frameTimes(asset.durationSeconds().value_or(0)))
            std::printf("%.6f\n", time);
        return 0;
    }
    if (command == QLatin1String("frames") && arguments.size() == 3) {
        VideoFrameExtractor().extract(source, arguments[2], QStringLiteral("frame"), twelvePngs(), {},
                                      CancelToken::none());
        return 0;
    }
    return usage();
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
        std::fprintf(stderr, "%s\n", qPrintable(error.userMessage() + QLatin1Char(' ') + QString::fromUtf8(error.what())));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
    return 1;
}
