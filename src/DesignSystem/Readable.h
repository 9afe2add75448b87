#pragma once

#include <QColor>
#include <QRectF>

class QPainter;
class QWidget;

namespace pv {

/// The least contrast a text keeps with what lies under it: WCAG's 4.5:1 for body text, with a little to
/// spare for the rounding of colours to whole steps.
inline constexpr double textContrast = 4.6;

/// The colour in which `widget` paints a text of `colour` over `area` (its own coordinates). In front of a
/// backdrop (`Backdrop::behind`) the text is measured against the backdrop's least favourable colour under
/// `area`, seen through every surface `widget` and its ancestors noted there (`surface::note`), and where it
/// falls short of `textContrast` it is mixed toward the appearance's foreground by as little as reaches it.
/// A text that already reaches it, one in front of no backdrop, and one on the other side of what lies under
/// it from the foreground (a dark text on a light face in the dark appearance) keep `colour`. `fill` is what
/// the caller itself paints right under the text, if anything. GUI thread.
QColor readableColor(const QWidget *widget, const QColor &colour, const QRectF &area,
                     const QColor &fill = Qt::transparent);
/// The same for a text `painter` paints over `area` of the widget it paints on (a list's viewport, for a
/// delegate), in the appearance of `style` (the list, whose palette the delegate's colours come from).
QColor readableColor(const QPainter &painter, const QWidget *style, const QColor &colour, const QRectF &area,
                     const QColor &fill = Qt::transparent);

} // namespace pv
