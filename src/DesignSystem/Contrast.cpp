#include "DesignSystem/Contrast.h"

#include "DesignSystem/Colors.h"

#include <cmath>

namespace pv::contrast {

namespace {

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

/// The contrast `text`, painted over `background`, keeps with it.
double shownRatio(const QColor &text, const QColor &background) { return ratio(over(text, background), background); }

} // namespace

double luminance(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double ratio(const QColor &a, const QColor &b)
{
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor over(const QColor &top, const QColor &bottom)
{
    const QColor upper = top.toRgb();
    const QColor lower = bottom.toRgb();
    const float above = upper.alphaF();
    const float below = lower.alphaF() * (1 - above);
    const float alpha = above + below;
    if (alpha <= 0)
        return QColor(Qt::transparent);
    const auto channel = [=](float a, float b) { return (a * above + b * below) / alpha; };
    return QColor::fromRgbF(channel(upper.redF(), lower.redF()), channel(upper.greenF(), lower.greenF()),
                            channel(upper.blueF(), lower.blueF()), alpha);
}

QColor readableOver(const QColor &text, const QColor &background, const QColor &toward, double minimum)
{
    if (shownRatio(text, background) >= minimum)
        return text;
    const double under = luminance(background);
    const double shown = luminance(over(text, background)) - under;
    const double target = luminance(over(toward, background)) - under;
    if (shown * target < 0)
        return text; // lighter than what lies under it where `toward` is darker, or the other way round
    if (shownRatio(toward, background) < minimum)
        return toward;
    // The ratio grows as the text moves toward `toward`: halve the interval to the least mix that reaches it,
    // each mix taken in the whole steps it is painted in.
    const auto mix = [&](double t) { return QColor::fromRgba(mixed(text, toward, t).rgba()); };
    double low = 0;
    double high = 1;
    for (int step = 0; step < 12; ++step) {
        const double middle = (low + high) / 2;
        if (shownRatio(mix(middle), background) >= minimum)
            high = middle;
        else
            low = middle;
    }
    return mix(high);
}

} // namespace pv::contrast
