/*
 * Makes the frames one by one with a single generator, so the file is opened once. Failures are
 * collected and logged together at the end, and whatever could be made is returned.
 */
#include "App/Previews/FilmstripFrames.h"

#include "Platform/Core/Logging.h"
#include "Platform/Media/ImageGenerator.h"
#include "Platform/Media/MediaError.h"

namespace FilmstripFrames {

QList<QImage> make(const QString &path, const QList<double> &times, QSize maximumPixels, const CancelToken &cancel)
{
    QList<QImage> frames;
    try {
        ImageGenerator generator(path, cancel);
        generator.setMaximumSize(maximumPixels);
        generator.setAccuracy(ImageGenerator::Accuracy::keyFrame);
        int failed = 0;
        QString firstFailure;
        for (const double seconds : times) {
            // Checked before each frame, so cancelling a long strip waits for one frame at most.
            cancel.throwIfCancelled();
            try {
                frames << generator.imageAt(seconds);
            } catch (const MediaError &error) {
                // One frame that cannot be made leaves a gap the others widen to fill.
                if (failed++ == 0)
                    firstFailure = QString::fromUtf8(error.what());
            }
        }
        // One warning covers the whole strip and quotes only the first failure, so a damaged video
        // does not fill the log.
        if (failed > 0)
            qCWarning(lcMedia).noquote() << QStringLiteral("Film strip of %1: %2 of %3 frames could not be made: %4")
                                                .arg(path)
                                                .arg(failed)
                                                .arg(times.size())
                                                .arg(firstFailure);
    } catch (const MediaError &error) {
        qCWarning(lcMedia) << "No film strip:" << error.what();
    }
    // May be shorter than `times`, with nothing to show which frames are missing, so index i need
    // not belong to time i.
    return frames;
}

} // namespace FilmstripFrames
