/*
 * Blends two colours channel by channel in RGB: red going from 0.2 to 0.6 with t at 0.25 comes out
 * as 0.3.
 */
#include "DesignSystem/Colors.h"

#include <algorithm>

namespace pv {

QColor mixed(const QColor &from, const QColor &to, double t)
{
    const float k = float(std::clamp(t, 0.0, 1.0));
    const auto channel = [k](float a, float b) { return a + (b - a) * k; };
    return QColor::fromRgbF(channel(from.redF(), to.redF()), channel(from.greenF(), to.greenF()),
                            channel(from.blueF(), to.blueF()), channel(from.alphaF(), to.alphaF()));
}

} // namespace pv
