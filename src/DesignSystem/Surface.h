#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>

#include <optional>

class QPainter;
class QPainterPath;
class QWidget;

/// What a widget paints under its children (a card's, a capsule's or a panel's fill), noted as it paints, so
/// that a text in front of it knows what lies under it (`readableColor`). A widget keeps one note, its last: a
/// list that paints a card per row notes the row it painted last, which is the one whose texts it paints
/// next. A surface nobody notes is left out of the reckoning. GUI thread.
namespace pv::surface {

/// Notes that `widget` painted `fill` over `area` (its own coordinates).
void note(const QWidget *widget, const QRectF &area, const QColor &fill);
/// Fills `path` of `widget` with `fill` and notes it.
void fill(QPainter &painter, const QWidget *widget, const QPainterPath &path, const QColor &fill);
/// The fill `widget` last noted, when its area holds `point` (`widget`'s coordinates).
std::optional<QColor> at(const QWidget *widget, const QPointF &point);

} // namespace pv::surface
