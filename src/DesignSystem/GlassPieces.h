#pragma once

#include "DesignSystem/Glass.h"

#include <QSize>
#include <QSizeF>

namespace pv {

/// How far down from its top the top light of a `height`-high glass outline reaches.
double glassLightReach(double height);
/// `paintGlassEdge` with the top light fading out `lightReach` below the top: a piece of a larger surface is
/// lit as the whole surface is.
void paintGlassEdgePiece(QPainter &painter, const GlassContext &context, const QRectF &rect, const GlassSpec &spec,
                         double lightReach);
/// How far in from each side a `size` glass surface's fill, and its edge, still change: further in they are
/// the same along each side, so they can be drawn small and stretched.
QSize glassFillCorner(const GlassSpec &spec, QSizeF size);
QSize glassEdgeCorner(const GlassSpec &spec, QSizeF size);

} // namespace pv
