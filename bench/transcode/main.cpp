// Runs the compressor or the converter on one file, for bench/transcode/run to time against the ffmpeg
// program doing the same work with the same encoder settings.

#include "Platform/Core/CancelToken.h"
#include "Platform/Core/Error.h"
#include "Tools/Video/Compress/VideoCompressor.h"
#include "Tools/Video/Convert/VideoConverter.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <exception>

namespace {

// Exit code 2 marks a command line that could not be used, apart from 1 for work that was started
// and failed.
int usage()
{
    std::fputs("usage: pellovane-transcode-bench h264 SOURCE OUTPUT.mp4 BITRATE   (the compressor)\n"
               "       pellovane-transcode-bench hevc SOURCE OUTPUT.mp4 BITRATE   (the converter)\n"
               "       pellovane-transcode-bench prores SOURCE OUTPUT.mov         (the converter)\n"
               "       pellovane-transcode-bench rewrap SOURCE OUTPUT.mov         (the converter)\n",
               stderr);
    return 2;
}

ConvertVideoOptions convertTo(ConvertCodec codec)
{
    ConvertVideoOptions options;
    options.codec = codec;
    options.container = codec == ConvertCodec::sameAsSource ? ConvertContainer::mov : ConvertContainer::mp4;
    return options;
}

} // namespace

int main(int argc, char *argv[])
{
    // arguments() needs an application object, so this comes before the command line is read.
    QCoreApplication app(argc, argv);
    // Dropping the program name puts the operation at index 0; three entries is the least that
    // gives an operation, a source and an output.
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 3)
        return usage();
    const QString &operation = args[0];
    const QString &source = args[1];
    const QString &output = args[2];
    // toLongLong gives 0 for text that is not a number, so a missing bitrate and an unreadable one
    // look the same to the checks below.
    const qint64 bitrate = args.size() > 3 ? args[3].toLongLong() : 0;
    const CancelToken &cancel = CancelToken::none();
    try {
        // The bitrate is part of the match: "h264 in.mov out.mp4 0" fails here, matches no later
        // operation and ends in usage().
        if (operation == QLatin1String("h264") && bitrate > 0)
            VideoCompressor().encode(source, output, bitrate, Compress::VideoCodec::h264, {}, cancel);
        else if (operation == QLatin1String("hevc") && bitrate > 0)
            VideoConverter().convert(source, output, convertTo(ConvertCodec::hevc), bitrate, {}, cancel);
        else if (operation == QLatin1String("prores"))
            VideoConverter().convert(source, output, convertTo(ConvertCodec::proRes422), 0, {}, cancel);
        else if (operation == QLatin1String("rewrap"))
            VideoConverter().convert(source, output, convertTo(ConvertCodec::sameAsSource), 0, {}, cancel);
        else
            return usage();
    } catch (const std::exception &) {
        // std::current_exception() holds the exception only while it is being handled, so the
        // description has to be made inside this block.
        std::fprintf(stderr, "%s\n", qPrintable(Error::describe(std::current_exception())));
        return 1;
    }
    return 0;
}
