#pragma once

#include "Engine/Job.h"
#include "Platform/Core/CancelToken.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

class HelperPrograms;

/// Enlarges photos two or four times with the Real-CUGAN super-resolution models, run by the
/// realcugan-ncnn-vulkan helper program (found through `HelperPrograms`, its "models-se" folder beside it):
/// on the GPU when the machine has a render device, else, or when that fails, on the CPU. The program tiles
/// the picture itself, and runs its native 2× model for 2×. Stateless: any worker thread.
namespace Upscaler {

/// Outputs above this many pixels are refused before any work: a canvas that size is granted on Linux and
/// the process is killed later, when the memory is touched. 400 MP is a 10,000 × 10,000 photo at 2×.
constexpr qint64 kMaxOutputPixels = 400'000'000;

/// "realcugan-ncnn-vulkan".
QString programName();

/// The program and its models folder, when both are installed.
struct Program {
    QString executable;
    QString models;
};

/// The program in `programs` with a "models-se" folder beside it holding the 2× and 4× models; else nothing.
std::optional<Program> locate(const HelperPrograms &programs);

/// Whether a picture of `size` enlarged by `factor` stays within `kMaxOutputPixels`.
bool fitsOutputCap(QSize size, int factor);

/// The program's arguments: input and output PNG, the factor, the conservative model (no extra denoising),
/// the models folder, verbose progress, and "-g -1" (the CPU) when `onCpu`.
QStringList arguments(const QString &input, const QString &output, int factor, const QString &models, bool onCpu);

/// The fraction a progress line of the program reports ("43.75%" gives 0.4375); nothing for other lines.
std::optional<double> progressFromLine(const QByteArray &line);

/// Upscales the picture at `source` (upright, its first image; transparent parts over black) by `factor`
/// (2 or 4) and writes it as a PNG without metadata to `destination`, which must not exist. Progress runs up
/// to 0.99 while the program works. Throws ToolError "The upscaling model is missing from this build.",
/// "Pellovane couldn't read this image.", "This image is too large to upscale on this computer.",
/// "Pellovane couldn't run the upscaler on this image." (with the program's output), "Pellovane couldn't
/// finish upscaling this image." (the program wrote something else), "Pellovane couldn't create the PNG
/// file."; Cancelled when `cancel` fires (the program is terminated).
void upscale(const QUrl &source, const QUrl &destination, int factor, const HelperPrograms &programs,
             const CancelToken &cancel, const ProgressCallback &progress);

/// `image` redrawn at `size` (rounded half away from zero, at least 1 each) with smooth interpolation, for
/// enlarging as for reducing. Throws ToolError "Pellovane couldn't finish upscaling this image.".
QImage downscale(const QImage &image, QSizeF size);

/// The square of side min(W, H, `side`) (at least 1) with the most fine detail, in the image's pixels
/// (origin top left): the detail energy of a 6 × 6 grid over a copy of at most 200 × 200 pixels; the
/// first cell wins ties; the square is centred on the cell and kept inside the image.
QRect detailedCropRect(const QImage &image, int side);

/// The before-and-after view of one detailed region of the upright `original`: the region enlarged plainly
/// (`before`) and by the upscaler (`after`), both `factor` times the region's size.
struct Comparison {
    QImage before;
    QImage after;
};
/// Throws the ToolErrors of `upscale` and "Pellovane couldn't build the preview." when the region cannot be
/// cut out; Cancelled.
Comparison comparisonCrop(const QImage &original, int factor, const HelperPrograms &programs,
                          const CancelToken &cancel);

} // namespace Upscaler
