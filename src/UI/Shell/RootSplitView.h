#pragma once

#include "UI/Shell/FileManagerTipBanner.h"
#include "UI/Shell/SearchPanel.h"

#include <QPointer>
#include <QWidget>

class QGraphicsOpacityEffect;
class ShellContext;


namespace pv {
class Animator;
}

/// The main window's content, back to front: the backdrop, the main column, the floating sidebar, the
/// file-manager tip banner (centred 24 points above the bottom edge, sliding up and fading in while shown)
/// and the tool search layer (a dimmed cover and the search panel). Showing the sidebar slides it in from the left
/// and insets the main column (and the search panel) by 276 as one animation. The search panel is built
/// afresh each time the search is presented and dropped when it closes; a click on the dimmed cover closes
/// it. GUI thread; the parts are taken over as children and the context must outlive the view.
class RootSplitView final : public QWidget {
    Q_OBJECT

public:
    /// The sidebar's 256 plus its 10-point margin on both sides.
    static constexpr int sidebarInset = 276;
    static constexpr int sidebarMargin = 10;
    static constexpr int searchTop = 110;

    RootSplitView(ShellContext &context, QWidget *backdrop, QWidget *mainColumn, QWidget *sidebar,
                  QWidget *parent = nullptr);

    static constexpr int bannerPadding = 24;

    /// The main column's leading inset now (it moves while the sidebar animates).
    int inset() const { return int(m_inset); }
    /// Takes `banner` as the tip layer; it shows while `setTipShown(true)`.
    void setTipBanner(FileManagerTipBanner *banner);
    void setTipShown(bool shown);
    FileManagerTipBanner *tipBanner() const { return m_banner; }
    /// The search panel while the search is presented, else null.
    SearchPanel *searchPanel() const { return m_searchPanel; }
    QWidget *searchCover() const { return m_cover; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followSidebar();
    void followSearch();
    void place();
    void placeBanner();

    ShellContext &m_context;
    QPointer<QWidget> m_backdrop;
    QPointer<QWidget> m_mainColumn;
    QPointer<QWidget> m_sidebar;
    QWidget *m_cover;
    QPointer<SearchPanel> m_searchPanel;
    pv::Animator *m_animator;
    double m_inset = 0;
    QPointer<FileManagerTipBanner> m_banner;
    QPointer<QGraphicsOpacityEffect> m_bannerFade;
    double m_tipProgress = 0;
};
