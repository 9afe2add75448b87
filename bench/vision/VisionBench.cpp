// Times background removal and upscaling for bench/vision/run, from inside the process so that loading the
// background model is measured apart from the work on each photo. Prints one "<what> <seconds>" line per
// measurement.

#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Core/Error.h"
#include "Platform/Core/HelperPrograms.h"
#include "Tools/AI/RemoveBackground/BackgroundRemover.h"
#include "Tools/AI/RemoveBackground/SubjectModel.h"
#include "Tools/AI/Upscale/Upscaler.h"
#include "Tools/Images/ImageEncoder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QUrl>

#include <cstdio>
#include <exception>

namespace {

// Gives 2, which main passes on as the exit code; failures while measuring give 1.
int usage()
{
    std::fputs("usage: pellovane-bench-vision remove-background RUNS OUTPUT_FOLDER PHOTO...\n"
               "       pellovane-bench-vision upscale RUNS FACTOR OUTPUT_FOLDER PHOTO\n",
               stderr);
    return 2;
}

// Reads the timer without stopping it, so each caller restarts it or makes a new one before the
// next measurement. 1,234,567,890 ns is printed as 1.235.
void report(const char *what, const QElapsedTimer &timer)
{
    std::printf("%s %.3f\n", what, double(timer.nsecsElapsed()) / 1e9);
    // Standard output is usually buffered in blocks when it goes to a pipe; flushing hands over
    // each measurement as soon as it is made.
    std::fflush(stdout);
}

// One model serves all runs and photos, so its loading is paid once, in the "load" line, and stays
// out of the photo times.
void removeBackground(int runs, const QString &outputs, const QStringList &photos)
{
    const SubjectModel model;
    if (!model.isAvailable())
        throw ToolError(SubjectModel::missingSentence());
    QElapsedTimer timer;
    timer.start();
    // The model loads on its first run; a tiny picture keeps that run's own work small (the model still
    // looks at 1024 × 1024).
    QImage warmUp(64, 64, QImage::Format_RGB32);
    warmUp.fill(Qt::gray);
    // The mask itself is thrown away; the call is made only for the loading it sets off.
    model.mask(warmUp, CancelToken::none());
    report("load", timer);
    for (int run = 0; run < runs; ++run) {
        for (const QString &photo : photos) {
            // The run number keeps the runs' files apart: cat.jpg gives 0-cat.png in the first run
            // and 1-cat.png in the second.
            const QString output = QDir(outputs).filePath(QStringLiteral("%1-%2.png").arg(run).arg(QFileInfo(photo).baseName()));
            // An output left from an earlier session is deleted before the timer restarts, so the
            // deletion is not counted.
            QFile::remove(output);
            timer.restart();
            BackgroundRemover::removeBackground(QUrl::fromLocalFile(photo), QUrl::fromLocalFile(output), {},
                                                std::nullopt, model, CancelToken::none());
            report(QFileInfo(photo).fileName().toUtf8().constData(), timer);
        }
    }
}

// There is no warm-up here: each time covers the whole call, with whatever it has to load.
void upscale(int runs, int factor, const QString &outputs, const QString &photo)
{
    for (int run = 0; run < runs; ++run) {
        const QString output = QDir(outputs).filePath(QStringLiteral("upscaled-%1.png").arg(run));
        QFile::remove(output);
        QElapsedTimer timer;
        timer.start();
        Upscaler::upscale(QUrl::fromLocalFile(photo), QUrl::fromLocalFile(output), factor, HelperPrograms(),
                          CancelToken::none(), {});
        report("upscale", timer);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    try {
        // Four arguments are the operation, the run count, the folder and at least one photo;
        // mid(3) takes all the photos. A run count that is not a number becomes 0, which leaves
        // only the "load" line.
        if (args.size() >= 4 && args[0] == QLatin1String("remove-background"))
            removeBackground(args[1].toInt(), args[2], args.mid(3));
        else if (args.size() == 5 && args[0] == QLatin1String("upscale"))
            upscale(args[1].toInt(), args[2].toInt(), args[3], args[4]);
        else
            return usage();
    } catch (const ToolError &error) {
        // Prints the sentence meant for the user with the technical text after it in brackets.
        std::fprintf(stderr, "%s (%s)\n", qPrintable(error.userMessage()), error.what());
        return 1;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", qPrintable(Error::describe(std::current_exception())));
        return 1;
    }
    return 0;
}
