// Blurs the faces (and, unless told otherwise, the number plates) of one clip and prints the seconds it took.
//
//   pellovane-bench-blur <input> <output.mp4> [faces|faces+plates]

#include "Platform/Core/CancelToken.h"
#include "Tools/AI/BlurFaces/VideoBlurrer.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QString>
#include <QTextStream>

#include <exception>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() < 3 || args.size() > 4) {
        err << "usage: pellovane-bench-blur <input> <output.mp4> [faces|faces+plates]\n";
        return 2;
    }
    BlurFacesOptions options;
    options.blurPlates = args.size() < 4 || args[3] != QLatin1String("faces");
    QElapsedTimer timer;
    timer.start();
    try {
        VideoBlurrer::blur(args[1], args[2], options, [](double) {}, CancelToken::none());
    } catch (const std::exception &error) {
        err << "blurring failed: " << error.what() << "\n";
        return 1;
    }
    QTextStream(stdout) << QString::number(timer.nsecsElapsed() / 1e9, 'f', 3) << "\n";
    return 0;
}
