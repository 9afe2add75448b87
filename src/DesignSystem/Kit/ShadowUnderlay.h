#pragma once

#include "DesignSystem/Glass.h"
#include "DesignSystem/Kit/Backdrop.h"
#include "DesignSystem/Kit/NinePieces.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace pv {

/// One horizontal then one vertical running-sum pass of a box blur of `radius` pixels on an 8-bit alpha
/// image (`QImage::Format_Alpha8`); three passes come close to a Gaussian of sigma `radius`.
void boxBlurAlpha(QImage &image, int radius);

/// The soft shadow of a glass surface: a widget stacked under `target` that follows its geometry and
/// visibility, since a widget cannot paint outside its own rect. It is the target's sibling, or, where the
/// target's parent is too tight to hold the shadow, a child of the nearest ancestor that holds it (stacked
/// under the ancestor's child that holds the target); it goes when the target goes. Takes no clicks. A large
/// shadow is drawn from nine pieces of one small blurred image (corners as they are, edges and middle
/// stretched), kept until a resize or a palette change, so a larger card costs no more blurring and no
/// shadow-sized image. GUI thread; owned by the widget it lies in.
class ShadowUnderlay final : public QWidget, public Backdrop::Layer {
    Q_OBJECT

public:
    static constexpr int blur = 16;
    static constexpr int offsetY = 11;

    /// `target` must have a parent widget.
    ShadowUnderlay(QWidget *target, const GlassSpec &spec);

    /// The whole shadow of a `size` underlay (the surface inset by twice the blur, moved down by nothing: the
    /// underlay's own offset is in its geometry) in `colour`, blurred in one piece.
    static QImage blurred(QSize size, const GlassSpec &spec, const QColor &colour);

    void paintLayer(QPainter &painter, const QRegion &region) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void follow();
    /// How far in from each side the shadow still changes: the margin, the corner and the blur's reach.
    int cornerExtent() const;

    QPointer<QWidget> m_target;
    QList<QPointer<QWidget>> m_between; // the target's ancestors below the shadow's own parent, watched for moves
    GlassSpec m_spec;
    NinePieceImage m_pieces; // the small blurred image the shadow is put together from
    QColor m_colour;         // the shadow's colour when the pieces were blurred
};

} // namespace pv
