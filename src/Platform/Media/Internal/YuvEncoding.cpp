/*
 * Turns RGB colours into the Y'CbCr sample values that a picture with given colour tags and pixel
 * format would store. of() settles the matrix, range and bit depth, premultiplied() calculates
 * with them, and samples() rounds its result to storable integers.
 */
#include "Platform/Media/Internal/YuvEncoding.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <cmath>

namespace Ffmpeg {

namespace {

struct LumaWeights {
    double red;
    double blue;
};

LumaWeights weightsOf(AVColorSpace matrix)
{
    switch (matrix) {
    case AVCOL_SPC_BT470BG:
    case AVCOL_SPC_SMPTE170M:
        return {0.299, 0.114};
    case AVCOL_SPC_FCC:
        return {0.30, 0.11};
    case AVCOL_SPC_SMPTE240M:
        return {0.212, 0.087};
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL:
        return {0.2627, 0.0593};
    // Covers BT.709 and every matrix not listed above.
    default:
        return {0.2126, 0.0722};
    }
}

} // namespace

YuvEncoding YuvEncoding::of(const ColorTags &tags, AVPixelFormat format)
{
    YuvEncoding encoding;
    if (tags.matrix) {
        const int matrix = av_color_space_from_name(tags.matrix->toUtf8().constData());
        // An unknown name gives a negative value, and the RGB matrix has no luma weights; both
        // leave the BT.709 default in place.
        if (matrix >= 0 && matrix != AVCOL_SPC_UNSPECIFIED && matrix != AVCOL_SPC_RGB)
            encoding.matrix = AVColorSpace(matrix);
    }
    encoding.fullRange = tags.range == QLatin1String("pc");
    const AVPixFmtDescriptor *descriptor = av_pix_fmt_desc_get(format);
    encoding.bitDepth = descriptor ? descriptor->comp[0].depth : 8;
    return encoding;
}

std::array<double, 3> YuvEncoding::premultiplied(double red, double green, double blue, double alpha) const
{
    const LumaWeights weights = weightsOf(matrix);
    const double luma = weights.red * red + (1.0 - weights.red - weights.blue) * green + weights.blue * blue;
    // The divisor scales the difference to −0.5…0.5: pure blue in BT.709 gives 0.9278 / 1.8556 =
    // 0.5.
    const double blueDifference = (blue - luma) / (2.0 * (1.0 - weights.blue));
    const double redDifference = (red - luma) / (2.0 * (1.0 - weights.red));
    // Scales the 8-bit levels to the real depth: 1 at 8 bits, 4 at 10 bits, where black moves from
    // 16 to 64.
    const double unit = double(1 << (bitDepth - 8));
    const double middle = 128.0 * unit;
    if (fullRange) {
        const double top = double((1 << bitDepth) - 1);
        return {top * luma, middle * alpha + top * blueDifference, middle * alpha + top * redDifference};
    }
    // The offsets are multiplied by alpha too, so a fully transparent colour adds nothing when
    // blended; opaque 8-bit white gives 16 + 219 = 235.
    return {16.0 * unit * alpha + 219.0 * unit * luma, middle * alpha + 224.0 * unit * blueDifference,
            middle * alpha + 224.0 * unit * redDifference};
}

std::array<int, 3> YuvEncoding::samples(const QColor &color) const
{
    const std::array<double, 3> values = premultiplied(color.redF(), color.greenF(), color.blueF(), 1.0);
    const int top = (1 << bitDepth) - 1;
    std::array<int, 3> rounded{};
    // Full-range blue reaches 128 + 127.5 = 255.5, which rounds to 256, so the clamp is needed.
    for (size_t i = 0; i < 3; ++i)
        rounded[i] = std::clamp(int(std::lround(values[i])), 0, top);
    return rounded;
}

AVColorSpace matrixOf(const AVFrame *frame, AVColorSpace fallback)
{
    const AVColorSpace own = frame->colorspace;
    return own == AVCOL_SPC_UNSPECIFIED || own == AVCOL_SPC_RESERVED || own == AVCOL_SPC_RGB ? fallback : own;
}

} // namespace Ffmpeg
