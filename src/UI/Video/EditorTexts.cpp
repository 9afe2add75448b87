/*
 * Turns a clip's length or size and the tool's options into the words shown by the trim, resize
 * and watermark editors. The functions keep no state: kept lengths and output sizes come from the
 * options objects, and the wording is chosen from them here. Missing input, such as no display
 * size or no predicted mode, gets its own text or an absent result.
 */
#include "UI/Video/EditorTexts.h"

#include "Util/Format.h"

#include <cmath>

namespace EditorTexts {

namespace {

const QString times = QStringLiteral(" × ");

} // namespace

bool somethingTrimmed(double duration, double outputDuration)
{
    // The 0.02 s margin keeps tiny differences from counting as a trim: for a 10 s clip, 9.99 s
    // kept is untrimmed and 9.97 s is trimmed. A zero duration, or almost nothing kept, also
    // yields false.
    return duration > 0 && outputDuration > 0.02 && duration - 0.02 > outputDuration;
}

FigureText trimFigure(double duration, const TrimOptions &options)
{
    const double kept = options.outputDuration(duration);
    if (somethingTrimmed(duration, kept))
        return {Format::duration(kept), QStringLiteral("from ") + Format::duration(duration)};
    return {Format::duration(kept), QStringLiteral("Mark the part in the preview")};
}

QString trimDetail(double duration, const TrimOptions &options)
{
    return QStringLiteral("to ") + Format::duration(options.outputDuration(duration));
}

QString trimModeSymbol(const std::optional<VideoTrimmer::Mode> &mode)
{
    if (!mode)
        return QStringLiteral("clock");
    return *mode == VideoTrimmer::Mode::passthrough ? QStringLiteral("bolt") : QStringLiteral("arrow.triangle.2.circlepath");
}

QString trimModeSentence(const std::optional<VideoTrimmer::Mode> &mode)
{
    if (!mode)
        return QStringLiteral("Working out the fastest way to cut…");
    return VideoTrimmer::sentence(*mode);
}

QString trimModeNote(TrimMode mode)
{
    return mode == TrimMode::remove ? QStringLiteral("Cut out the marked ranges, keep the rest.")
                                    : QStringLiteral("Keep the marked ranges, drop the rest.");
}

std::optional<QSizeF> displaySize(const std::optional<QSizeF> &pixelSize)
{
    // A zero or negative side is treated like a missing size, so callers need only test whether
    // the result is present.
    if (pixelSize && pixelSize->width() > 0 && pixelSize->height() > 0)
        return pixelSize;
    return std::nullopt;
}

bool resizeCanRun(bool hasFile, const ResizeCropOptions &options)
{
    return hasFile && (options.aspect != CropAspect::original || options.resizeEnabled);
}

QString resizeTitle(const ResizeCropOptions &options)
{
    const bool crops = options.aspect != CropAspect::original;
    if (crops && options.resizeEnabled)
        return QStringLiteral("Crop & resize");
    if (options.resizeEnabled)
        return QStringLiteral("Resize");
    // Also the answer when neither cropping nor resizing is chosen, so there is a title even while
    // `resizeCanRun` is false.
    return QStringLiteral("Crop");
}

QString sizeText(const QSizeF &size)
{
    // Sides may be fractional and are rounded to whole pixels, halves away from zero: 607.5 reads
    // as 608.
    return QString::number(std::llround(size.width())) + times + QString::number(std::llround(size.height()));
}

FigureText resizeFigure(const std::optional<QSizeF> &displaySize, const ResizeCropOptions &options, bool canRun)
{
    // The presence test also guards the dereferences below. `canRun` is taken from the caller, not
    // worked out again from the options.
    if (displaySize && canRun)
        return {sizeText(options.outputPixelSize(*displaySize)), QStringLiteral("from ") + sizeText(*displaySize)};
    return {QStringLiteral("—"), QStringLiteral("Pick a shape, or resize in options")};
}

std::optional<QString> resizeDetail(const std::optional<QSizeF> &displaySize, const ResizeCropOptions &options)
{
    if (!displaySize)
        return std::nullopt;
    // Unlike `resizeFigure`, this depends on the display size alone and does not ask whether a job
    // would change anything.
    return QStringLiteral("to ") + sizeText(options.outputPixelSize(*displaySize));
}

FigureText watermarkFigure(const WatermarkSpec &spec)
{
    QStringList names;
    if (spec.logoEnabled)
        names << QStringLiteral("Logo");
    if (spec.textEnabled)
        names << QStringLiteral("Text");
    // With both switches on, the names join as "Logo + Text"; with one on, its name stands alone
    // without the plus.
    if (names.isEmpty())
        return {QStringLiteral("Nothing yet"), QStringLiteral("Add a logo or text")};
    return {names.join(QStringLiteral(" + ")), QStringLiteral("Drag it on the video to place it")};
}

QString watermarkHint(const WatermarkSpec &spec)
{
    return spec.hasAnything() ? QStringLiteral("Drag to move · drag the corner to resize · style it below.")
                              : QStringLiteral("Add a logo image or some text, then drag it onto the video.");
}

} // namespace EditorTexts
