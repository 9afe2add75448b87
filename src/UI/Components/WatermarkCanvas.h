#pragma once

#include "UI/Components/WatermarkLayerView.h"

#include "App/ToolModels/WatermarkTarget.h"
#include "DesignSystem/Kit/PaintedText.h"

#include <QPointF>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class RemoveButton;

/// The transparent layer raised over a watermark preview (a still or a playing video) that draws the watermark's
/// layers (the logo below the text) and the selected layer's chrome (an accent outline, a remove button at its
/// top-left corner and a knob at its bottom-right corner that resizes), and turns the pointer into layer edits:
/// a click selects, a drag of at least 1 point moves (selecting an unselected layer at once), a drag of the knob
/// resizes, a double click on the text asks to edit it, and a click elsewhere reaches `onBackground`. During a
/// drag only the dragged layer's live state changes; the placement is handed to `onCommit` once, when the drag
/// ends. The image, PDF and video watermark editors all build on it. GUI thread.
class WatermarkCanvas final : public QWidget, public pv::PaintedText {
    Q_OBJECT

public:
    struct Actions {
        std::function<void(WatermarkTarget)> onSelect;
        std::function<void(WatermarkTarget)> onRemove;
        std::function<void(WatermarkTarget, const WatermarkPlacement &)> onCommit;
        std::function<void(WatermarkTarget)> onDoubleClick;
        std::function<void()> onBackground;
    };

    explicit WatermarkCanvas(Actions actions, QWidget *parent = nullptr);

    /// Shows `target`'s layer as `spec` says, or takes it away.
    void setLayer(WatermarkTarget target, std::optional<WatermarkLayerView::Spec> spec);
    void setSelected(std::optional<WatermarkTarget> target);
    std::optional<WatermarkTarget> selected() const { return m_selected; }
    /// What a screen reader reads for the painted layers ("Logo and “Hello”").
    void setDescription(const QString &description);
    /// Clips what the canvas paints to a rectangle rounded by `radius` and strokes a hairline of the
    /// separator colour inside that outline, over the layers (0, the default: neither).
    void setFrameRadius(double radius);

    /// The layer of `target` while shown, else null. Assistive technology sees each shown layer as a child
    /// of the canvas ("Logo", "Text").
    WatermarkLayerView *layer(WatermarkTarget target);
    /// The knob and the remove button of the selected layer (hidden without a selection).
    QWidget *resizeKnob() const { return m_knob; }
    RemoveButton *removeHandle() const { return m_remove; }

    QString paintedText() const override { return m_description; }

    /// The resize drag, as the knob reports it (translations from the press, in points).
    void resizeBy(const QPointF &translation);
    void endResize(const QPointF &translation);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    struct Slot {
        bool shown = false;
        WatermarkLayerView view;
    };

    Slot &slot(WatermarkTarget target) { return m_layers[target == WatermarkTarget::logo ? 0 : 1]; }
    /// The top layer under `pos`: the text before the logo.
    std::optional<WatermarkTarget> hit(const QPointF &pos);
    /// Repaints what the selected chrome and `target`'s layer cover now, with what they covered before.
    void repaintLayer(WatermarkTarget target, const QRectF &before);
    void placeChrome();

    Actions m_actions;
    std::array<Slot, 2> m_layers;
    std::optional<WatermarkTarget> m_selected;
    QString m_description;
    double m_frameRadius = 0;
    RemoveButton *m_remove;
    QWidget *m_knob;
    // The press that may become a move.
    std::optional<WatermarkTarget> m_pressed;
    QPointF m_pressAt;
    bool m_moving = false;
    bool m_afterDoubleClick = false;
};
