#pragma once

#include <QColor>
#include <QRect>
#include <QWidget>

#include <optional>

namespace pv {

/// The lightest and the darkest colour of an area, by luminance; both opaque.
struct ColorRange {
    QColor lightest;
    QColor darkest;
};

/// A view that paints behind the other children of its parent, filling it (the window's backdrop), and tells
/// the texts in front of it which colours it shows under them, so that they can stay readable whatever it
/// shows. GUI thread.
class Backdrop : public QWidget {
    Q_OBJECT

public:
    explicit Backdrop(QWidget *parent = nullptr);
    ~Backdrop() override;

    /// The colours the view shows in `rect` (its own coordinates), or nothing when it shows nothing there.
    virtual std::optional<ColorRange> colorsIn(const QRect &rect) const = 0;

    /// The backdrop behind `widget`: the one a parent of `widget`'s ancestors holds, the nearest first; none
    /// when `widget` lies in front of no backdrop.
    static const Backdrop *behind(const QWidget *widget);

protected:
    bool event(QEvent *event) override;

private:
    /// Tells the parent, and only the parent, that this view lies behind its other children.
    void announce();
    void withdraw();

    QWidget *m_announcedTo = nullptr;
};

} // namespace pv
