#pragma once

#include "UI/Video/CropGeometry.h"

#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

/// The crop box laid exactly over a picture (its frame is the picture, no letterbox): everything outside the
/// box darkened, a rule-of-thirds grid and a border inside it, and a handle at each corner. A press inside the
/// box moves it, a press within half of `handleHit` of a corner resizes from that corner (free-form, or at
/// `ratio` — width over height in picture pixels); a drag starts after 10 px. During a drag only the live box
/// changes; `onCommit` is called once, on release, with the box shown. While not editable it draws nothing
/// and lets every click through. GUI thread.
class CropOverlay final : public QWidget {
    Q_OBJECT

public:
    CropOverlay(QRectF cropNorm, std::optional<double> ratio, bool editable, double handleHit,
                std::function<void(const QRectF &)> onCommit, QWidget *parent = nullptr);

    /// The committed box, from the model; shown unless a drag is under way.
    void setCropNorm(const QRectF &cropNorm);
    void setRatio(std::optional<double> ratio);
    void setEditable(bool editable);

    /// What is drawn now: the live box during a drag, else the committed one.
    QRectF shownNorm() const { return m_dragRect.value_or(m_cropNorm); }
    /// The box drawn, in the overlay's own points.
    QRectF pixelRect() const;
    /// The ratio in normalised units for this frame: `ratio` × height ÷ width.
    std::optional<double> normAspect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    /// What a press can grab.
    enum class Grab { nothing, box, topLeft, topRight, bottomLeft, bottomRight };
    Grab grab(const QPointF &pos) const;
    void commit();

    QRectF m_cropNorm;
    std::optional<double> m_ratio;
    bool m_editable;
    double m_handleHit;
    std::function<void(const QRectF &)> m_onCommit;
    /// The press that may become a drag, and what it grabbed.
    std::optional<QPointF> m_pressAt;
    std::optional<CropGeometry::Corner> m_corner;
    bool m_dragging = false;
    std::optional<QRectF> m_startRect;
    std::optional<QRectF> m_dragRect;
};
