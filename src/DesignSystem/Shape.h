#pragma once

#include <QPainterPath>
#include <QRectF>

/// The outlines the views clip and fill with. Continuous corners are drawn as plain rounded corners.
namespace pv::shape {

QPainterPath rounded(const QRectF &rect, double radius);
/// A rounded rectangle whose radius is half its shorter side.
QPainterPath capsule(const QRectF &rect);

} // namespace pv::shape
