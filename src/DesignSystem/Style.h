#pragma once

#include <QProxyStyle>

namespace pv {

/// The application's one style, over Fusion: transient scroll bars, and push buttons that carry the
/// properties `pvKind` ("prominent": filled with the accent; "bordered": Fusion's own) and `pvSize`
/// ("large": at least `largeHeight` tall). GUI thread; install with `QApplication::setStyle`.
class Style final : public QProxyStyle {
public:
    static constexpr int largeHeight = 32;

    Style();

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;
};

} // namespace pv
