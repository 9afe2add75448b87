#include "Platform/Media/EvenSize.h"

#include <cmath>
#include <limits>

namespace EvenSize {

int evenDimension(double length)
{
    const double rounded = std::round(std::fabs(length)); // halves away from zero
    if (!(rounded >= 3)) // also a length that is not a number
        return 2;
    const double largest = double(std::numeric_limits<int>::max() - 1);
    const int whole = rounded > largest ? int(largest) : int(rounded);
    return whole & ~1;
}

QSize evenSize(QSizeF size)
{
    return QSize(evenDimension(size.width()), evenDimension(size.height()));
}

} // namespace EvenSize
