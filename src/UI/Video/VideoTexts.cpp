/*
 * Turns working files, options and plans into the words shown on the video screens. The functions
 * keep no state, so a caller has to ask again after its inputs change. Lengths may be missing
 * until a file is probed, and each function settles for itself what that means: leaving the file
 * out, counting it as one, or returning no text. Titles share `plural`, the merge texts share
 * `totalDuration`, and the frame texts share `frameTotal`, which keeps the numbers in a title,
 * figure and note consistent.
 */
#include "UI/Video/VideoTexts.h"

#include "UI/Components/LabeledSlider.h"

#include "Util/Format.h"

#include <cmath>
#include <limits>

namespace VideoTexts {

namespace {

// The capitalised form is for a caption that starts with these words, the other for one that
// continues after a separator.
QString pitchWords(const SpeedOptions &options, bool capital)
{
    if (options.keepsPitch())
        return capital ? QStringLiteral("Pitch kept") : QStringLiteral("pitch kept");
    return capital ? QStringLiteral("Pitch follows") : QStringLiteral("pitch follows");
}

qint64 saturatingAdd(qint64 a, qint64 b)
{
    // The room left is compared before adding, because signed overflow is undefined behaviour.
    // With `a` 5 below the maximum and `b` at 10, `a` exceeds the maximum minus 10, so the sum is
    // held at the maximum.
    if (b > 0 && a > std::numeric_limits<qint64>::max() - b)
        return std::numeric_limits<qint64>::max();
    return a + b;
}

} // namespace

QString plural(const QList<FileItem> &files, const QString &title, FileKind kind)
{
    if (files.size() < 2)
        return title;
    return title + QLatin1Char(' ') + FileKinds::label(kind, int(files.size()));
}

std::optional<qint64> totalEstimate(const QList<FileItem> &files,
                                    const std::function<std::optional<qint64>(const FileItem &)> &estimate)
{
    qint64 sum = 0;
    for (const FileItem &file : files) {
        const std::optional<qint64> one = estimate(file);
        if (!one)
            return std::nullopt;
        // Very large estimates stop at the largest value instead of wrapping to a negative size.
        sum = saturatingAdd(sum, *one);
    }
    return sum;
}

QString convertDetail(const ConvertVideoOptions &options)
{
    return QStringLiteral("to ") + ConvertContainers::title(options.effectiveContainer()) + QStringLiteral(" · ") +
           ConvertCodecs::title(options.codec);
}

QString speedTitle(const QList<FileItem> &files, const SpeedOptions &options)
{
    const double speed = options.speed();
    const QString title = speed > 1 ? QStringLiteral("Speed up")
                          : speed < 1 ? QStringLiteral("Slow down")
                                      : QStringLiteral("Change speed");
    return plural(files, title, FileKind::video);
}

FigureText speedFigure(const QList<FileItem> &files, const SpeedOptions &options)
{
    // A length of zero counts as unknown, so such a file falls through to the speed factor, as
    // several files do.
    if (files.size() == 1 && files.first().durationSeconds && *files.first().durationSeconds > 0) {
        const double duration = *files.first().durationSeconds;
        return {Format::duration(options.outputDuration(duration)),
                QStringLiteral("from ") + Format::duration(duration) + QStringLiteral(" · ") + pitchWords(options, false)};
    }
    return {Format::speed(options.speed()), pitchWords(options, true)};
}

QString speedWorkingTitle(const SpeedOptions &options)
{
    const double speed = options.speed();
    return (speed >= 1 ? QStringLiteral("Speeding up to ") : QStringLiteral("Slowing down to ")) + Format::speed(speed);
}

QString pitchNote(const SpeedOptions &options)
{
    return options.keepsPitch()
               ? QStringLiteral("Keeps the original pitch, so voices still sound natural.")
               : QStringLiteral("At this speed the pitch follows the speed — the usual sound for time-lapse and slow-mo.");
}

double totalDuration(const QList<FileItem> &files)
{
    double total = 0;
    // Unknown, infinite and NaN lengths are left out, since one of the latter two would spoil the
    // whole sum. Files of 10 s, unknown and 20 s give 30.
    for (const FileItem &file : files)
        if (file.durationSeconds && std::isfinite(*file.durationSeconds))
            total += *file.durationSeconds;
    return total;
}

QString mergeTitle(const QList<FileItem> &files)
{
    if (files.size() < 2)
        return QStringLiteral("Merge");
    return QStringLiteral("Merge ") + FileKinds::label(FileKind::video, int(files.size()));
}

FigureText mergeFigure(const QList<FileItem> &files, const std::optional<QSizeF> &canvas)
{
    if (files.size() < 2)
        return {QStringLiteral("1 clip"), QStringLiteral("Add another video to merge")};
    const QString oneVideo = QStringLiteral("1 video");
    if (!canvas)
        return {Format::duration(totalDuration(files)), oneVideo};
    // The casts drop any fraction of the canvas size: 1280.5 by 720 is shown as 1280 × 720.
    return {Format::duration(totalDuration(files)), QStringLiteral("%1 × %2 · ")
                                                        .arg(qint64(canvas->width()))
                                                        .arg(qint64(canvas->height())) +
                                                        oneVideo};
}

std::optional<QString> mergeDetail(const QList<FileItem> &files)
{
    const double total = totalDuration(files);
    // An empty list and a list without known lengths both total 0 and end here.
    if (!(total > 0))
        return std::nullopt;
    return Format::duration(total) + QStringLiteral(" in all");
}

QString toString(FramePreset preset)
{
    // There is no default branch, so compilers that check enum switches can point out a preset
    // added later without a name.
    switch (preset) {
    case FramePreset::everySecond: return QStringLiteral("everySecond");
    case FramePreset::dozen: return QStringLiteral("dozen");
    case FramePreset::thumbnail: return QStringLiteral("thumbnail");
    case FramePreset::custom: break;
    }
    return QStringLiteral("custom");
}

FramePreset framePreset(const ExtractFramesOptions &options)
{
    // Comparing a double exactly works because `applyFramePreset` writes this same 1.0, so a
    // preset that was applied is recognised again. An interval of 1.5 reads as custom, and so does
    // the 5.0 that the custom preset writes.
    if (options.selection == FrameSelection::interval && options.intervalSeconds == 1.0)
        return FramePreset::everySecond;
    if (options.selection == FrameSelection::count && options.frameCount == 12)
        return FramePreset::dozen;
    if (options.selection == FrameSelection::count && options.frameCount == 1)
        return FramePreset::thumbnail;
    return FramePreset::custom;
}

QList<ExtractFramesOptions> applyFramePreset(const ExtractFramesOptions &options, FramePreset preset)
{
    // Both states start from the given options, which carries every other setting over. From an
    // interval of 1 s, choosing the dozen gives first a count selection with the old `frameCount`,
    // then the same with `frameCount` 12. The default-constructed `numbered` is overwritten in
    // each branch.
    ExtractFramesOptions selected = options;
    ExtractFramesOptions numbered;
    switch (preset) {
    case FramePreset::everySecond:
    case FramePreset::custom:
        selected.selection = FrameSelection::interval;
        numbered = selected;
        // Custom needs a number that matches no other preset, or `framePreset` would light a
        // different tile; 5.0 meets that.
        numbered.intervalSeconds = preset == FramePreset::everySecond ? 1.0 : 5.0;
        break;
    case FramePreset::dozen:
    case FramePreset::thumbnail:
        selected.selection = FrameSelection::count;
        numbered = selected;
        numbered.frameCount = preset == FramePreset::dozen ? 12 : 1;
        break;
    }
    return {selected, numbered};
}

qint64 frameTotal(const QList<FileItem> &files, const ExtractFramesOptions &options)
{
    qint64 total = 0;
    for (const FileItem &file : files) {
        const double duration = file.durationSeconds.value_or(0);
        // Two files, one giving 12 frames and one not probed yet, total 13. The total can
        // therefore change when the probe lands.
        total += duration > 0 ? options.frameCountFor(duration) : 1;
    }
    return total;
}

QString framesDetail(const QList<FileItem> &files, const ExtractFramesOptions &options)
{
    const qint64 total = frameTotal(files, options);
    // The format title and the noun go in through one two-argument `arg` call, which fills both
    // places in a single pass, so text inserted for the first is not searched for markers.
    return QStringLiteral("%1 %2 %3")
        .arg(total)
        .arg(FrameImageFormats::title(options.format), total == 1 ? QStringLiteral("image") : QStringLiteral("images"));
}

FigureText framesFigure(const QList<FileItem> &files, const ExtractFramesOptions &options)
{
    const qint64 total = frameTotal(files, options);
    return {total == 1 ? QStringLiteral("1 image") : QStringLiteral("%1 images").arg(total),
            FrameImageFormats::title(options.format) + QStringLiteral(" · one folder")};
}

QString intervalText(double seconds)
{
    // A whole number is shown without decimals: 2.0 equals its truncation and becomes "2s", while
    // 2.5 does not and becomes "2.5s". One decimal is kept, so 1.96 reads "2.0s".
    if (std::isfinite(seconds) && seconds != std::trunc(seconds))
        return QString::asprintf("%.1fs", seconds);
    return QString::number(qint64(seconds)) + QLatin1Char('s');
}

std::optional<QString> countNote(const QList<FileItem> &files, const ExtractFramesOptions &options)
{
    // The note rests on a single file: the first in the list with a positive length. Files without
    // one are skipped, so this need not be the first entry.
    const auto first = std::find_if(files.cbegin(), files.cend(), [](const FileItem &file) {
        return file.durationSeconds && *file.durationSeconds > 0;
    });
    if (first == files.cend())
        return std::nullopt;
    const int n = options.frameCountFor(*first->durationSeconds);
    const QString suffix = files.size() >= 2 ? QStringLiteral(" from the first video") : QString();
    // Reaching the maximum exactly already selects the capped sentence; one frame fewer still
    // reads "About".
    if (n < ExtractFramesOptions::maximumFrames)
        return QStringLiteral("About %1 %2%3.").arg(n).arg(n == 1 ? QStringLiteral("frame") : QStringLiteral("frames"), suffix);
    return QStringLiteral("That's a lot of frames — capped at %1%2.").arg(ExtractFramesOptions::maximumFrames).arg(suffix);
}

QString qualityText(double fraction)
{
    return QString::number(LabeledSlider::wholePart(fraction * 100)) + QLatin1Char('%');
}

FigureText gifFigure(const std::optional<GifPlan> &plan)
{
    // A plan without frames is treated like no plan, so no size is shown for an empty selection.
    if (!plan || plan->frameCount <= 0)
        return {QStringLiteral("—"), QStringLiteral("Mark the part in the preview")};
    // A negative output length is shown as zero, and the cast shows only the whole part of the
    // frame rate.
    return {QStringLiteral("~") + Format::bytes(plan->estimatedBytes),
            QStringLiteral("%1 · %2 px · %3 fps")
                .arg(Format::duration(std::max(0.0, plan->outputDuration())))
                .arg(plan->width)
                .arg(qint64(plan->fps))};
}

std::optional<QString> gifDetail(const std::optional<GifPlan> &plan)
{
    // Only the plan's presence matters here; unlike `gifFigure`, this does not look at the frame
    // count.
    if (!plan)
        return std::nullopt;
    return QStringLiteral("Heading for ~") + Format::bytes(plan->estimatedBytes);
}

QString gifPreviewSentence(qint64 bytes)
{
    return QStringLiteral("Looks like about ") + Format::bytes(bytes) +
           QStringLiteral(" at these settings. The saved GIF uses the full width.");
}

} // namespace VideoTexts
