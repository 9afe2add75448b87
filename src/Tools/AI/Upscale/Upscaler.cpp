/*
 * Enlarges a picture by handing it to an external program as a temporary PNG and checking the PNG
 * that comes back. The full upscale and the preview comparison both locate the program and its
 * models first, then share runProgram, which flattens and encodes the picture, chooses GPU or CPU
 * and rejects output of the wrong size. The full upscale checks the output cap before decoding and
 * copies the result to its destination last. The preview works on the most detailed square of the
 * picture and returns both versions in memory.
 */
#include "Tools/AI/Upscale/Upscaler.h"

#include "Engine/ToolError.h"
#include "Platform/Core/HelperProgram.h"
#include "Platform/Core/HelperPrograms.h"
#include "Platform/Core/Logging.h"
#include "Platform/Core/OutputFile.h"
#include "Platform/Core/PrivateTemporaryFile.h"
#include "Platform/Imaging/ImageFile.h"
#include "Platform/Imaging/ImageType.h"
#include "Platform/Imaging/ImageWriter.h"
#include "Platform/Imaging/ImagingError.h"
#include "Tools/Images/ImageEncoder.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Upscaler {

namespace {

QString readFailure()
{
    return QStringLiteral("Pellovane couldn't read this image.");
}

QString finishFailure()
{
    return QStringLiteral("Pellovane couldn't finish upscaling this image.");
}

// The conservative model of each factor: the program's default, with no denoising added.
QString modelName(int factor)
{
    return QStringLiteral("up%1x-conservative").arg(factor);
}

// Each factor needs a pair of files, for example "up2x-conservative.param" and
// "up2x-conservative.bin". If one of the four is missing the whole set counts as absent, whichever
// factor was asked for.
bool hasModels(const QString &folder)
{
    const QDir dir(folder);
    for (const int factor : {2, 4}) {
        for (const char *extension : {".param", ".bin"}) {
            if (!QFileInfo(dir.filePath(modelName(factor) + QLatin1String(extension))).isFile())
                return false;
        }
    }
    return true;
}

// A Vulkan GPU shows up as a render node; without one the program goes straight to the CPU.
bool hasRenderDevice()
{
    // Device nodes are neither regular files nor folders, so the listing needs the System filter
    // to show them.
    return !QDir(QStringLiteral("/dev/dri")).entryList({QStringLiteral("renderD*")}, QDir::System).isEmpty();
}

// The picture as the model sees it: opaque, transparent parts over black.
QImage flattened(const QImage &picture)
{
    QImage opaque(picture.size(), QImage::Format_RGB888);
    // QImage does not throw when its memory cannot be allocated; it comes back null, which must be
    // caught before painting.
    if (opaque.isNull())
        throw ToolError(QStringLiteral("This image is too large to upscale on this computer."));
    // A new QImage holds uninitialised memory and drawing blends over what is there, so the black
    // has to go down first.
    opaque.fill(Qt::black);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, picture);
    painter.end();
    return opaque;
}

// Runs the program on `picture` into `outputPath` and checks that it wrote a picture `factor` times as large.
void runProgram(const QImage &picture, int factor, const Program &program, const QString &outputPath,
                const CancelToken &cancel, const ProgressCallback &progress)
{
    QByteArray png;
    try {
        png = ImageWriter::encode(flattened(picture), ImageType::png, 1.0);
    } catch (const ImagingError &error) {
        throw ToolError(QStringLiteral("Pellovane couldn't prepare this image for upscaling."), error);
    }
    // Declared at function scope so that the GPU attempt and the CPU retry read the same input.
    PrivateTemporaryFile input(QStringLiteral("pellovane-upscale-"), QStringLiteral(".png"));
    input.write(png);
    cancel.throwIfCancelled();

    const auto onLine = [&](const QByteArray &line) {
        // Maps the program's range onto 0.05 to 0.99, following the 0.05 that upscale reports
        // before starting: 50% gives 0.05 + 0.94 × 0.5 = 0.52. The preview passes an empty
        // callback, hence the test of progress.
        if (const std::optional<double> fraction = progressFromLine(line); fraction && progress)
            progress(std::min(0.05 + 0.94 * *fraction, 0.99));
    };
    // A program that ran but failed is reported through the returned outcome, which is what allows
    // the CPU retry. A runtime_error becomes a ToolError and ends the run without one.
    const auto attempt = [&](bool onCpu) {
        try {
            return HelperProgram::run(program.executable,
                                      arguments(input.path(), outputPath, factor, program.models, onCpu), cancel,
                                      onLine);
        } catch (const std::runtime_error &error) {
            throw ToolError(QStringLiteral("Pellovane couldn't run the upscaler on this image."), error);
        }
    };
    HelperProgram::Outcome outcome;
    if (hasRenderDevice()) {
        outcome = attempt(false);
        if (!outcome.succeeded()) {
            qCWarning(lcHelpers) << "upscaler failed on the GPU, trying the CPU:" << outcome.standardError;
            outcome = attempt(true);
        }
    } else {
        outcome = attempt(true);
    }
    if (!outcome.succeeded()) {
        throw ToolError(QStringLiteral("Pellovane couldn't run the upscaler on this image."),
                        QString::fromLocal8Bit(outcome.standardError));
    }
    // A successful exit is not enough: the written picture must have the exact enlarged size. A
    // 300 × 200 input at 4× has to give 1200 × 800.
    const std::optional<ImageFile::Info> written = ImageFile::probe(outputPath);
    const QSize expected = picture.size() * factor;
    if (!written || written->storedSize != expected) {
        throw ToolError(finishFailure(),
                        QStringLiteral("the upscaler wrote %1 instead of a %2 × %3 picture")
                            .arg(written ? QStringLiteral("%1 × %2").arg(written->storedSize.width()).arg(written->storedSize.height())
                                         : QStringLiteral("no picture"))
                            .arg(expected.width())
                            .arg(expected.height()));
    }
}

} // namespace

QString programName()
{
    return QStringLiteral("realcugan-ncnn-vulkan");
}

std::optional<Program> locate(const HelperPrograms &programs)
{
    const std::optional<QString> executable = programs.url(programName());
    if (!executable)
        return std::nullopt;
    const QString models = QFileInfo(*executable).absoluteDir().filePath(QStringLiteral("models-se"));
    // An incomplete model set is treated like a missing program, so callers have a single case to
    // handle.
    if (!hasModels(models))
        return std::nullopt;
    return Program{*executable, models};
}

bool fitsOutputCap(QSize size, int factor)
{
    // The cast on the first operand makes the whole product 64-bit; 60,000 × 60,000 alone would
    // overflow an int. A 10,000 × 10,000 picture gives exactly 400,000,000 at 2×, which is
    // allowed, and 1,600,000,000 at 4×, which is refused.
    const qint64 pixels = qint64(size.width()) * size.height() * factor * factor;
    // Each side is tested separately because two negative sides would give a positive product.
    return size.width() > 0 && size.height() > 0 && pixels <= kMaxOutputPixels;
}

QStringList arguments(const QString &input, const QString &output, int factor, const QString &models, bool onCpu)
{
    // The "-n -1" pair selects the conservative models whose files hasModels looks for, so the two
    // must change together.
    QStringList list{QStringLiteral("-i"), input, QStringLiteral("-o"), output,
                     QStringLiteral("-s"), QString::number(factor), QStringLiteral("-n"), QStringLiteral("-1"),
                     QStringLiteral("-m"), models, QStringLiteral("-f"), QStringLiteral("png"), QStringLiteral("-v")};
    // Without "-g" the program picks the device itself.
    if (onCpu)
        list << QStringLiteral("-g") << QStringLiteral("-1");
    return list;
}

std::optional<double> progressFromLine(const QByteArray &line)
{
    // Anchored at both ends, so a percentage inside a longer message, such as "43.75% done", is
    // not taken for progress.
    static const QRegularExpression percent(QStringLiteral("^\\s*(\\d{1,3}(?:\\.\\d+)?)%\\s*$"));
    const QRegularExpressionMatch match = percent.match(QString::fromLatin1(line));
    if (!match.hasMatch())
        return std::nullopt;
    const double value = match.captured(1).toDouble();
    // The pattern admits three digits, so "999%" matches and is dropped here to keep the fraction
    // within 0 to 1.
    if (value > 100.0)
        return std::nullopt;
    return value / 100.0;
}

// Checks run before the costly work: the program must be present, the picture must be probed and
// its output must fit the cap before the full picture is decoded.
void upscale(const QUrl &source, const QUrl &destination, int factor, const HelperPrograms &programs,
             const CancelToken &cancel, const ProgressCallback &progress)
{
    const std::optional<Program> program = locate(programs);
    if (!program)
        throw ToolError(QStringLiteral("The upscaling model is missing from this build."));
    // A URL that is not a local file is reported like an unreadable image.
    const std::optional<ImageFile::Info> info =
        source.isLocalFile() ? ImageFile::probe(source.toLocalFile()) : std::nullopt;
    if (!info)
        throw ToolError(readFailure());
    if (!fitsOutputCap(info->uprightSize(), factor))
        throw ToolError(QStringLiteral("This image is too large to upscale on this computer."));
    const QImage picture = ImageEncoder::uprightImage(source);
    if (picture.isNull())
        throw ToolError(readFailure());
    cancel.throwIfCancelled();
    if (progress)
        progress(0.05);

    // The program writes to a temporary file, so the destination is touched only after the size
    // check and the last cancellation test have passed.
    PrivateTemporaryFile output(QStringLiteral("pellovane-upscaled-"), QStringLiteral(".png"));
    runProgram(picture, factor, *program, output.path(), cancel, progress);
    cancel.throwIfCancelled();
    // The program's PNG carries nothing but pixels: it is copied as it is, never over an existing file.
    try {
        OutputFile::copyFile(output.path(), destination.toLocalFile());
    } catch (const Error &failure) {
        throw ToolError(QStringLiteral("Pellovane couldn't create the PNG file."), failure);
    }
}

QImage downscale(const QImage &image, QSizeF size)
{
    // Scaling to an empty size gives a null image, so a side that rounds to zero, such as 0.3, is
    // raised to 1.
    const QSize target(std::max(1, int(std::round(size.width()))), std::max(1, int(std::round(size.height()))));
    const QImage scaled = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (scaled.isNull() || scaled.size() != target)
        throw ToolError(finishFailure());
    return scaled;
}

// Scores each grid cell by the squared brightness differences between neighbouring pixels, then
// maps the best cell's centre back to the full image. For a 1200 × 600 image and side 400, the
// copy is 200 × 200 with cells of 33. If the top right cell wins, its centre is (181, 16), about
// (1086, 48) in the image; the corner (886, -152) is then clamped to (800, 0).
QRect detailedCropRect(const QImage &image, int side)
{
    const int width = image.width();
    const int height = image.height();
    const int s = std::max(1, std::min({width, height, side}));
    const QRect centred((width - s) / 2, (height - s) / 2, s, s);
    QImage copy;
    try {
        // The sides are capped separately, so the copy may be distorted. Mapping the centre back
        // per axis, by width / tw and height / th, undoes that.
        copy = downscale(image, QSizeF(std::min(width, 200), std::min(height, 200)))
                   .convertToFormat(QImage::Format_RGBA8888);
    } catch (const ToolError &) {
        return centred; // no analysis copy: the centre is as good a guess as any
    }
    if (copy.isNull())
        return centred;
    const int tw = copy.width();
    const int th = copy.height();
    // Cells are at least one pixel wide, even when the copy has fewer than six columns. At 200
    // pixels a cell is 33 wide, so the last two columns belong to no cell.
    const int cellWidth = tw < 6 ? 1 : tw / 6;
    const int cellHeight = th < 6 ? 1 : th / 6;
    const auto brightness = [&](int x, int y) {
        // RGBA8888 fixes the byte order on every platform, so the first three bytes are the
        // colours and alpha is left out. Going through the scan line respects row padding.
        const uchar *pixel = copy.constScanLine(y) + 4 * x;
        return qint64(pixel[0]) + pixel[1] + pixel[2];
    };

    // Starting below zero lets a flat first cell with energy 0 win, and the strict comparison
    // below keeps the earlier cell on a tie.
    qint64 best = -1;
    int bestColumn = 0;
    int bestRow = 0;
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 6; ++column) {
            const int x0 = column * cellWidth;
            const int y0 = row * cellHeight;
            qint64 energy = 0;
            // Samples every second pixel in both directions. Starting one pixel in and stopping
            // before the last row and column keeps the neighbour reads inside the copy.
            for (int y = y0 + 1; y < y0 + cellHeight && y < th - 1; y += 2) {
                for (int x = x0 + 1; x < x0 + cellWidth && x < tw - 1; x += 2) {
                    const qint64 gx = brightness(x + 1, y) - brightness(x - 1, y);
                    const qint64 gy = brightness(x, y + 1) - brightness(x, y - 1);
                    energy += gx * gx + gy * gy;
                }
            }
            if (energy > best) {
                best = energy;
                bestColumn = column;
                bestRow = row;
            }
        }
    }
    const double centreX = cellWidth / 2 + cellWidth * bestColumn;
    const double centreY = cellHeight / 2 + cellHeight * bestRow;
    const int cx = int(width * (centreX / tw));
    const int cy = int(height * (centreY / th));
    // The side s never exceeds the width or height here, so the upper bounds are not negative, as
    // std::clamp requires.
    const int x = std::clamp(cx - s / 2, 0, width - s);
    const int y = std::clamp(cy - s / 2, 0, height - s);
    return QRect(x, y, s, s);
}

Comparison comparisonCrop(const QImage &original, int factor, const HelperPrograms &programs,
                          const CancelToken &cancel)
{
    const std::optional<Program> program = locate(programs);
    if (!program)
        throw ToolError(QStringLiteral("The upscaling model is missing from this build."));
    // Aims for an enlarged square of at most 820 pixels: 410 at 2×, 205 at 4×. The minimum of 64
    // may exceed a tiny image, but detailedCropRect cuts it back, so a 50 × 300 image gives a
    // square of 50.
    const int side = std::max(64, std::min(820 / std::max(factor, 1), std::min(original.width(), original.height())));
    const QRect region = detailedCropRect(original, side);
    const QImage crop = original.copy(region);
    if (crop.isNull() || region.isEmpty())
        throw ToolError(QStringLiteral("Pellovane couldn't build the preview."));
    const QSizeF outputSize(factor * region.width(), factor * region.height());

    Comparison comparison;
    // Enlarged to the same size that runProgram demands of the program's output, so the two
    // pictures line up pixel for pixel.
    comparison.before = downscale(crop, outputSize);
    PrivateTemporaryFile output(QStringLiteral("pellovane-preview-"), QStringLiteral(".png"));
    runProgram(crop, factor, *program, output.path(), cancel, {});
    // Loaded into memory while the temporary file is still in scope, since the comparison outlives
    // it.
    comparison.after = ImageFile::readStored(output.path());
    if (comparison.after.isNull())
        throw ToolError(finishFailure());
    return comparison;
}

} // namespace Upscaler
