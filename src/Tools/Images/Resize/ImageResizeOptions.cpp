/*
 * Works out the pixel size for a resize and gives the two resize modes their stored names and
 * titles. Both modes come down to one scale factor applied to width and height alike, which keeps
 * the proportions apart from rounding. Parsing a stored name runs through the list of modes, so a
 * new mode must be added there too.
 */
#include "Tools/Images/Resize/ImageResizeOptions.h"

#include <algorithm>
#include <cmath>

namespace ImageResizeModes {

const QList<ImageResizeMode> &allCases()
{
    // Built once on first use and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<ImageResizeMode> cases{ImageResizeMode::longestSide, ImageResizeMode::percentage};
    return cases;
}

QString toString(ImageResizeMode mode)
{
    switch (mode) {
    case ImageResizeMode::longestSide:
        return QStringLiteral("longestSide");
    case ImageResizeMode::percentage:
        return QStringLiteral("percentage");
    }
    return QStringLiteral("longestSide");
}

std::optional<ImageResizeMode> fromString(const QString &rawValue)
{
    for (const ImageResizeMode mode : allCases()) {
        if (toString(mode) == rawValue)
            return mode;
    }
    return std::nullopt;
}

QString title(ImageResizeMode mode)
{
    switch (mode) {
    case ImageResizeMode::longestSide:
        return QStringLiteral("Longest side");
    case ImageResizeMode::percentage:
        return QStringLiteral("Percentage");
    }
    return QStringLiteral("Longest side");
}

} // namespace ImageResizeModes

QSizeF ImageResizeOptions::targetSize(const QSizeF &size) const
{
    const double width = size.width();
    const double height = size.height();
    // Written as a negated comparison so that a side that is not a number is caught as well as
    // zero and negative ones.
    if (!(width > 0) || !(height > 0))
        return size;
    // With a longest side of 1920, a 4000 × 3000 picture gets the scale 0.48 and becomes 1920 ×
    // 1440.
    double scale = mode == ImageResizeMode::percentage ? percentage / 100.0
                                                       : double(longestSide) / std::max(width, height);
    // An 800 × 600 picture would get 2.4 for the same setting; the cap makes that 1 and keeps its
    // size.
    if (dontEnlarge)
        scale = std::min(scale, 1.0);
    // std::round rounds halves away from zero.
    return QSizeF(std::max(std::round(width * scale), 1.0), std::max(std::round(height * scale), 1.0));
}
