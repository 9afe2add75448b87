#pragma once

#include <QAbstractButton>

#include <functional>

/// The small round button with a cross that takes one thing away: a 20-px dark circle, the same in both
/// schemes. Only the circle reacts to the pointer; a click calls the action once. GUI thread.
class RemoveButton final : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int diameter = 20;

    explicit RemoveButton(std::function<void()> action, QWidget *parent = nullptr);

    /// Draws the button's look into `circle` (also used where a row is painted without widgets).
    static void paint(QPainter &painter, const QRectF &circle);

    QSize sizeHint() const override { return {diameter, diameter}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    QRectF circle() const;
};
