#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <QString>

#include <optional>

/// Contrast read from a window's own pixels, as WCAG 2 defines it, for the tests of texts over the backdrop.
/// A text's glyphs are found by rendering the widget that paints it alone (no children, no background):
/// what it paints over its own most common colour inside the text's area. The window's picture then gives,
/// at each fully covered glyph pixel, the text's colour and, at the uncovered pixels around it, the colour
/// it lies on. Nothing here reads the colours the code chose. GUI thread.
namespace TextContrast {

/// One text the window shows: the widget that paints it and where, in that widget's coordinates.
struct ShownText {
    QPointer<QWidget> widget;
    QRect area;
    QString name; ///< the widget's object name and the text, for messages
};

/// What was read for a text.
struct Reading {
    double ratio = 1;  ///< a low percentile of the glyph pixels' ratios, so that a few bright ones cannot hide it
    QColor around;     ///< the mean colour the glyphs lie on
};

/// Every text `window` shows, found by painting each widget alone onto a device that records where each text
/// it draws lies: the kit's labels, painted rows and buttons alike. Only widgets that are visible, enabled (a
/// disabled control is exempt) and not drawn through a graphics effect (which a render at another pixel
/// ratio does not reproduce).
QList<ShownText> shownTexts(QWidget *window);

/// `window` rendered at two pixels a point, where the glyph stems of small text cover whole pixels, over
/// `under` where nothing of the window paints.
QImage render(QWidget *window, const QColor &under = Qt::black);

/// The reading of `text` in `shot` (a `render` of `window`), or nothing when no glyph of it shows (or its
/// widget is gone).
std::optional<Reading> read(const QImage &shot, QWidget *window, const ShownText &text);

/// The WCAG contrast ratio of two opaque colours.
double ratio(const QColor &a, const QColor &b);

} // namespace TextContrast
