#pragma once

#include "DesignSystem/Glass.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

namespace pv {

/// One horizontal then one vertical running-sum pass of a box blur of `radius` pixels on an 8-bit alpha
/// image (`QImage::Format_Alpha8`); three passes come close to a Gaussian of sigma `radius`.
void boxBlurAlpha(QImage &image, int radius);

/// The soft shadow of a glass surface: a sibling stacked under `target` that follows its geometry and
/// visibility, since a widget cannot paint outside its own rect. Takes no clicks. Its blurred image is cached
/// and rebuilt only on a resize or a palette change. GUI thread; owned by the target's parent.
class ShadowUnderlay final : public QWidget {
    Q_OBJECT

public:
    static constexpr int blur = 16;
    static constexpr int offsetY = 11;

    /// `target` must have a parent widget.
    ShadowUnderlay(QWidget *target, const GlassSpec &spec);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void follow();

    QPointer<QWidget> m_target;
    GlassSpec m_spec;
    QImage m_cache;
};

} // namespace pv
