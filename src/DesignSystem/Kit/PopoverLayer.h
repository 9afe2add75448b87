#pragma once

#include <QPointer>
#include <QWidget>

namespace pv {

/// An in-window popover: a transparent child covering the whole `root` window that holds one panel placed
/// under its anchor (or above it, where asked and where it fits) and clamped into the window, never taller
/// than the window leaves room for. It is placed again whenever the window's size or the panel's size hint
/// changes, so a panel whose content grows grows with it. A widget inside the panel that takes the keyboard
/// focus is scrolled into view in every scroll area around it. A click outside the panel or Escape closes
/// it; closing deletes the panel and the layer later and emits `closed`. GUI thread; owned by `root`.
class PopoverLayer final : public QWidget {
    Q_OBJECT

public:
    static constexpr int gap = 6;
    static constexpr int margin = 8;

    /// Where the panel goes beside its anchor.
    enum class Side {
        below,         ///< under the anchor
        aboveWhenRoom, ///< over the anchor when the panel fits there, else under it
    };

    /// Opens `panel` (taken over) beside `anchor` inside `root`'s window.
    static PopoverLayer *open(QWidget *root, QWidget *panel, const QWidget *anchor, Side side = Side::below);

    QWidget *panel() const { return m_panel; }

public Q_SLOTS:
    void dismiss();

Q_SIGNALS:
    void closed();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    PopoverLayer(QWidget *root, QWidget *panel, const QWidget *anchor, Side side);
    void place();
    /// The panel's preferred size at its width, within its own limits and the room the window leaves.
    QSize panelSize() const;

    QPointer<QWidget> m_root;
    QPointer<QWidget> m_panel;
    QPointer<const QWidget> m_anchor;
    Side m_side;
    bool m_closing = false;
    bool m_placing = false;
};

} // namespace pv
