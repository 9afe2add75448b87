#pragma once

#include "DesignSystem/Tokens/Palette.h"

#include <QAbstractButton>
#include <QColor>

#include <functional>
#include <optional>

namespace pv {

class Animator;

/// A plain button whose label is its layout's children (they take no clicks) and whose background is a
/// rounded rect; the whole rect is the click target. The fill follows `background` and fades with the snappy
/// motion when it changes (hover, check). GUI thread.
class Button : public QAbstractButton {
    Q_OBJECT

public:
    /// The fill for the button's state, or nothing for clear.
    using Background = std::function<std::optional<Dyn>(const Button &)>;

    explicit Button(QWidget *parent = nullptr);

    void setRadius(double radius);
    void setBackground(Background background);
    bool isHovered() const { return m_hovered; }
    /// The fill now painted (alpha 0 for clear).
    QColor currentFill() const { return m_fill; }
    /// Re-reads the background (after a state the background depends on changed).
    void refreshBackground();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void childEvent(QChildEvent *event) override;
    void changeEvent(QEvent *event) override;
    void checkStateSet() override;
    void nextCheckState() override;

private:
    QPainterPath outline() const;

    double m_radius = 6;
    Background m_background;
    bool m_hovered = false;
    QColor m_fill = Qt::transparent;
    Animator *m_animator;
};

} // namespace pv
