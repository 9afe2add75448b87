/*
 * Turns the crop settings into numbers an export can use. An aspect gives a ratio, centeredCrop
 * turns that ratio into fractions of the frame, and the size methods turn fractions or typed sides
 * into even pixel counts. Nothing here changes the options; callers store the crop in cropNorm
 * themselves.
 */
#include "Tools/Video/ResizeCrop/ResizeCropOptions.h"

#include "Tools/Shared/StringValues.h"

#include <algorithm>
#include <cmath>

namespace CropAspects {

const QList<CropAspect> &allCases()
{
    static const QList<CropAspect> cases{CropAspect::original, CropAspect::r9x16, CropAspect::r1x1,
                                         CropAspect::r16x9,    CropAspect::r4x5,  CropAspect::free};
    return cases;
}

QString toString(CropAspect aspect)
{
    switch (aspect) {
    case CropAspect::original:
        return QStringLiteral("original");
    case CropAspect::r9x16:
        return QStringLiteral("r9x16");
    case CropAspect::r1x1:
        return QStringLiteral("r1x1");
    case CropAspect::r16x9:
        return QStringLiteral("r16x9");
    case CropAspect::r4x5:
        return QStringLiteral("r4x5");
    case CropAspect::free:
        return QStringLiteral("free");
    }
    return {};
}

// Looks the value up through toString, so changing a string there also changes which saved text is
// recognised here.
std::optional<CropAspect> fromString(const QString &value)
{
    return fromStringValue<CropAspect>(allCases(), value, [](CropAspect candidate) { return toString(candidate); });
}

QString title(CropAspect aspect)
{
    switch (aspect) {
    case CropAspect::original:
        return QStringLiteral("Original");
    case CropAspect::r9x16:
        return QStringLiteral("9:16");
    case CropAspect::r1x1:
        return QStringLiteral("1:1");
    case CropAspect::r16x9:
        return QStringLiteral("16:9");
    case CropAspect::r4x5:
        return QStringLiteral("4:5");
    case CropAspect::free:
        return QStringLiteral("Free");
    }
    return {};
}

std::optional<double> ratio(CropAspect aspect)
{
    switch (aspect) {
    case CropAspect::r9x16:
        return 0.5625;
    case CropAspect::r1x1:
        return 1.0;
    case CropAspect::r16x9:
        return 16.0 / 9.0;
    case CropAspect::r4x5:
        return 0.8;
    case CropAspect::original:
    case CropAspect::free:
        break;
    }
    return std::nullopt;
}

} // namespace CropAspects

// For example 1079.6 becomes 1080, 1079 becomes 1078, and zero or negative values become 2, so a
// result is never 0 or odd.
double ResizeCropOptions::evenDim(double value)
{
    const auto whole = static_cast<long long>(std::round(value));
    return whole < 3 ? 2.0 : double(whole & ~1LL);
}

QRectF ResizeCropOptions::centeredCrop(CropAspect aspect, const QSizeF &displaySize)
{
    const std::optional<double> r = CropAspects::ratio(aspect);
    if (!r || displaySize.width() <= 0 || displaySize.height() <= 0)
        return QRectF(0, 0, 1, 1);
    // Comparing the frame's ratio with the wanted one tells which side to cut. A 1920 by 1080
    // frame has ratio 1.778; for 9:16 the width share is 0.5625 / 1.778 = 0.316, about 607.5
    // pixels, starting at x = 0.342.
    const double c = displaySize.width() / displaySize.height();
    if (c > *r) {
        const double width = *r / c;
        return QRectF((1 - width) * 0.5, 0, width, 1);
    }
    // The frame is narrower than the aspect or equal to it, so the full width stays; equal ratios
    // give height 1 and the whole frame.
    const double height = c / *r;
    return QRectF(0, (1 - height) * 0.5, 1, height);
}

QSizeF ResizeCropOptions::cropPixelSize(const QSizeF &displaySize) const
{
    return QSizeF(evenDim(cropNorm.width() * displaySize.width()), evenDim(cropNorm.height() * displaySize.height()));
}

QSizeF ResizeCropOptions::outputPixelSize(const QSizeF &displaySize) const
{
    // Typed sides of 9000 and 1081 give 8192 and 1080. Each side is limited on its own, so the
    // result need not keep the crop's ratio.
    if (resizeEnabled && outputWidth >= 2 && outputHeight >= 2)
        return QSizeF(evenDim(std::min(outputWidth, maxSide)), evenDim(std::min(outputHeight, maxSide)));
    return cropPixelSize(displaySize);
}
