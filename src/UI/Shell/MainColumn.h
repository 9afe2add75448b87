#pragma once

#include <QPointer>
#include <QWidget>

class DropOverlay;

namespace pv {
class Animator;
}

/// The part of the main window beside the sidebar: the top bar (62 high) above the tool area, where the
/// stage fills the space and the tool's strip is docked 24 from the bottom and the sides, the stage ending
/// 20 above it. While a drag is over the window the drop overlay takes the place of stage and strip, which
/// keep their layout. It only lays out and shows: what the parts show is their own business. GUI thread;
/// the parts are taken over as children.
class MainColumn final : public QWidget {
    Q_OBJECT

public:
    static constexpr int topBarHeight = 62;
    static constexpr int stripInset = 24;
    static constexpr int stageToStrip = 20;

    MainColumn(QWidget *topBar, QWidget *stage, QWidget *strip, DropOverlay *dropOverlay, QWidget *parent = nullptr);

    /// Docks the strip (sliding in from the bottom) or takes it away.
    void setStripShown(bool shown);
    bool isStripShown() const { return m_stripShown; }
    /// Shows the drop overlay in place of the stage and the strip (fading it in), or gives them back (fading
    /// it out over them).
    void setDragging(bool dragging);
    bool isDragging() const { return m_dragging; }

    /// Where the stage goes in a column of `size`, with or without the strip of height `stripHeight`.
    static QRect stageRect(QSize size, bool stripShown, int stripHeight);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    int stripHeight() const;

    QPointer<QWidget> m_topBar;
    QPointer<QWidget> m_stage;
    QPointer<QWidget> m_strip;
    QPointer<DropOverlay> m_overlay;
    pv::Animator *m_animator;
    bool m_stripShown = false;
    bool m_dragging = false;
    /// 0: the strip is below the window's edge; 1: docked.
    double m_stripReveal = 0;
};
