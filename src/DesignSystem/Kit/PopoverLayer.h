#pragma once

#include <QPointer>
#include <QWidget>

namespace pv {

/// An in-window popover: a transparent child covering the whole `root` window that holds one panel placed
/// under its anchor and clamped into the window. A click outside the panel or Escape closes it; closing
/// deletes the panel and the layer later and emits `closed`. GUI thread; owned by `root`.
class PopoverLayer final : public QWidget {
    Q_OBJECT

public:
    static constexpr int gap = 6;
    static constexpr int margin = 8;

    /// Opens `panel` (taken over) under `anchor` inside `root`'s window.
    static PopoverLayer *open(QWidget *root, QWidget *panel, const QWidget *anchor);

    QWidget *panel() const { return m_panel; }

public Q_SLOTS:
    void dismiss();

Q_SIGNALS:
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    PopoverLayer(QWidget *root, QWidget *panel, const QWidget *anchor);
    void place();

    QPointer<QWidget> m_root;
    QPointer<QWidget> m_panel;
    QPointer<const QWidget> m_anchor;
    bool m_closing = false;
};

} // namespace pv
