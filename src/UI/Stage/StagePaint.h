#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>

/// Small drawing helpers the stage views share. GUI thread.
namespace StagePaint {

/// The application's family at `px` logical pixels (as point size, so fractional sizes keep), `weight`.
QFont font(double px, QFont::Weight weight = QFont::Normal);

/// The dark glass of chips and bars laid over media: 0x0F0F11 at .42 with a 0.5-px white .18 edge inside.
void paintMediaGlass(QPainter &painter, const QRectF &rect, double radius);

/// Glyphs with no symbol of their own, drawn in `color` inside `box`: a circled check, a circled
/// exclamation mark, a circled "i", three upright grip lines, and a left-right arrow.
enum class Glyph { checkCircle, exclamationCircle, infoCircle, grip, leftRight };
void paintGlyph(QPainter &painter, Glyph glyph, const QRectF &box, const QColor &color);

} // namespace StagePaint
