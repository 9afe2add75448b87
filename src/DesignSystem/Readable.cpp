#include "DesignSystem/Readable.h"

#include "DesignSystem/Backdrop.h"
#include "DesignSystem/Colors.h"
#include "DesignSystem/Contrast.h"
#include "DesignSystem/Surface.h"
#include "DesignSystem/Tokens/Palette.h"

#include <QPainter>
#include <QVarLengthArray>
#include <QWidget>

namespace pv {

QColor readableColor(const QWidget *widget, const QColor &colour, const QRectF &area, const QColor &fill)
{
    const Backdrop *backdrop = Backdrop::behind(widget);
    if (!backdrop || area.isEmpty())
        return colour;
    const bool dark = isDark(widget);
    // Only a text made for the appearance's own surfaces: a dark one in the light appearance, a light one in
    // the dark. The others sit on a face of their own (a white button, a selected row), which they were
    // chosen for.
    const QColor window = Palette::windowBackground.pick(dark);
    const double against = contrast::luminance(window);
    if ((contrast::luminance(contrast::over(colour, window)) > against) != dark)
        return colour;
    const QWidget *host = backdrop->parentWidget();
    const QRect inHost(widget->mapTo(host, area.topLeft().toPoint()), area.size().toSize());
    const std::optional<ColorRange> shown =
        backdrop->colorsIn(QRect(backdrop->mapFrom(host, inHost.topLeft()), inHost.size()));
    if (!shown)
        return colour;
    // A light text reads worst over the lightest colour under it, a dark one over the darkest.
    QColor under = dark ? shown->lightest : shown->darkest;

    // The surfaces in front of the backdrop, from the one nearest it to the widget's own.
    QVarLengthArray<const QWidget *, 24> surfaces;
    for (const QWidget *layer = widget; layer && layer != host; layer = layer->parentWidget())
        surfaces.append(layer);
    for (auto layer = surfaces.crbegin(); layer != surfaces.crend(); ++layer) {
        const QPointF middle = widget->mapTo(*layer, area.center());
        if (const std::optional<QColor> noted = surface::at(*layer, middle))
            under = contrast::over(*noted, under);
    }
    under = contrast::over(fill, under);
    return contrast::readableOver(colour, under, Palette::fg.pick(dark), textContrast);
}

QColor readableColor(const QPainter &painter, const QWidget *style, const QColor &colour, const QRectF &area,
                     const QColor &fill)
{
    const auto *place = dynamic_cast<const QWidget *>(painter.device());
    if (!place || place == style || !style->isAncestorOf(place))
        return readableColor(style, colour, area, fill);
    return readableColor(style, colour, area.translated(place->mapTo(style, QPointF())), fill);
}

} // namespace pv
