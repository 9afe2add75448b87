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
/// motion when it changes (hover, check). The kit's base of every button that paints itself.
///
/// `clicked` is the one signal of a person's act, whichever way it came: a click, Space, or assistive
/// technology's Press or Toggle (which click the button, `ButtonAccessible`). An owner that shows a choice of
/// its model keeps the check to itself (an empty `nextCheckState`), writes the model on `clicked` and hands the
/// check back with `setChecked`, which clicks nothing. GUI thread.
class Button : public QAbstractButton {
    Q_OBJECT

public:
    /// The fill for the button's state, or nothing for clear.
    using Background = std::function<std::optional<Dyn>(const Button &)>;

    explicit Button(QWidget *parent = nullptr);

    void setRadius(double radius);
    /// Marks the button as one choice of a group of which one is chosen (a tile, a segment, a radio row):
    /// assistive technology reads it as a radio button rather than a check box.
    void setExclusiveChoice(bool exclusive) { m_exclusiveChoice = exclusive; }
    bool isExclusiveChoice() const { return m_exclusiveChoice; }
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
    bool m_exclusiveChoice = false;
    Background m_background;
    bool m_hovered = false;
    QColor m_fill = Qt::transparent;
    Animator *m_animator;
};

} // namespace pv
