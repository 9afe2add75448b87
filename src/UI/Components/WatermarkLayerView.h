#pragma once

#include "Tools/Shared/WatermarkDescription.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

/// One watermark layer (a logo or a text) over a watermark preview: where it is drawn, live during a drag and
/// as committed at its end, and its picture at preview scale. It holds no watermark data of its own: the editor
/// hands it the stored placement on every update; a drag changes only the live translation, and the placement
/// to store is computed once, at the drag's end.
///
/// The live and commit functions are pure: a move's centre is not held while dragging (the layer follows the
/// pointer past the edges) but is held to 0…1 when stored; a resize changes the size by the mean of the
/// horizontal and vertical movement over `reference` (at least 1), held to the size range, about the centre.
/// GUI thread.
class WatermarkLayerView {
public:
    /// Draws the layer's content at a size fraction on a preview of a size; none: nothing to draw.
    using Draw = std::function<std::optional<QImage>(double sizeFraction, const QSizeF &preview)>;

    struct Spec {
        WatermarkPlacement placement;
        double minSize = 0.02;
        double maxSize = 0.9;
        /// The length a size fraction of 1 stands for: the preview's width for a logo, its height for text.
        double reference = 1;
        /// Changes whenever what `draw` makes changes for the same size (text, colour, style, picture).
        QString contentKey;
        Draw draw;
    };

    static QPointF liveCenter(const WatermarkPlacement &placement, const QSizeF &parent, const QPointF &moveTranslation);
    static double liveSize(const WatermarkPlacement &placement, const QPointF &resizeTranslation, double minSize,
                           double maxSize, double reference);
    /// The placement a move by `translation` stores: the centre held to 0…1, x first; size and opacity kept.
    static WatermarkPlacement committedMove(const WatermarkPlacement &placement, const QPointF &translation,
                                            const QSizeF &parent);
    /// The placement a resize by `translation` stores: the size held to its range; centre and opacity kept.
    static WatermarkPlacement committedResize(const WatermarkPlacement &placement, const QPointF &translation,
                                              double minSize, double maxSize, double reference);

    void setSpec(Spec spec);
    const Spec &spec() const { return m_spec; }

    /// The translations of the drag under way (zero outside a drag).
    void setMoveTranslation(const QPointF &translation) { m_move = translation; }
    void setResizeTranslation(const QPointF &translation) { m_resize = translation; }
    QPointF moveTranslation() const { return m_move; }
    QPointF resizeTranslation() const { return m_resize; }

    /// The size fraction drawn now.
    double shownSize() const;
    /// The content's picture at the shown size on a preview of `parent` (cached); null when there is none.
    const QImage &picture(const QSizeF &parent);
    /// The content's rectangle in preview points, centred on the live centre; empty without a picture.
    QRectF contentRect(const QSizeF &parent);
    /// The selection outline: the content with 3 points all round.
    QRectF outlineRect(const QSizeF &parent) { return contentRect(parent).adjusted(-3, -3, 3, 3); }

private:
    Spec m_spec;
    QPointF m_move;
    QPointF m_resize;
    QImage m_picture;
    QString m_pictureKey;
};
