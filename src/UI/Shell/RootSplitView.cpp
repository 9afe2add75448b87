/*
 * Lays the shell's layers over one another by hand: backdrop, main column, sidebar, tip banner,
 * search cover and search panel. Context signals lead to `followSidebar` and `followSearch`, which
 * change what is shown and then call `place`. The animations write `m_inset` and `m_tipProgress`,
 * and `place` and `placeBanner` turn these into geometry, so a resize in mid-animation uses the
 * current values. Stacking depends on the order of the `raise` calls, with the search panel last.
 */
#include "UI/Shell/RootSplitView.h"

#include "UI/Shell/FileManagerTipBanner.h"
#include "UI/Shell/FloatingSidebar.h"
#include "UI/Shell/SearchPanel.h"
#include "UI/Shell/ShellContext.h"

#include "DesignSystem/Kit/Animator.h"
#include "DesignSystem/Tokens/Palette.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>

namespace {

/// The dimmed cover under the search panel; it paints and takes the clicks that close the search.
class SearchCover final : public QWidget {
public:
    explicit SearchCover(QWidget *parent) : QWidget(parent) { setObjectName(QStringLiteral("root.searchCover")); }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Palette::dim); }
};

} // namespace

RootSplitView::RootSplitView(ShellContext &context, QWidget *backdrop, QWidget *mainColumn, QWidget *sidebar,
                             QWidget *parent)
    : QWidget(parent), m_context(context), m_backdrop(backdrop), m_mainColumn(mainColumn), m_sidebar(sidebar),
      m_cover(new SearchCover(this)), m_animator(new pv::Animator(this))
{
    setObjectName(QStringLiteral("root"));
    for (QWidget *part : {backdrop, mainColumn, sidebar})
        part->setParent(this);
    // The backdrop fills the whole view, so it has to lie beneath its siblings or it would cover
    // them.
    backdrop->lower();
    m_cover->hide();
    // The cover's clicks are handled in `eventFilter`, which has the context needed to close the
    // search.
    m_cover->installEventFilter(this);

    connect(&context, &ShellContext::sidebarVisibilityChanged, this, &RootSplitView::followSidebar);
    connect(&context, &ShellContext::searchChanged, this, &RootSplitView::followSearch);
    // The first state is applied at once, not animated.
    m_inset = context.sidebarVisible() ? sidebarInset : 0;
    m_sidebar->setVisible(context.sidebarVisible());
    followSidebar();
    followSearch();
}

void RootSplitView::followSidebar()
{
    const bool visible = m_context.sidebarVisible();
    // Shown before the slide starts, so that it is visible on its way in; hiding waits for the end
    // of the slide out.
    if (visible)
        m_sidebar->show();
    m_animator->animate(QStringLiteral("inset"), visible ? double(sidebarInset) : 0.0, pv::Motion::snappy,
                        [this](const QVariant &value) {
                            m_inset = value.toDouble();
                            // Both conditions are needed: the inset has reached 0 and the context
                            // still wants the sidebar hidden. Checking the context again keeps a
                            // sidebar that was reopened during the slide from being hidden.
                            if (m_inset <= 0 && !m_context.sidebarVisible())
                                m_sidebar->hide();
                            place();
                        });
    place();
}

void RootSplitView::setTipBanner(FileManagerTipBanner *banner)
{
    m_banner = banner;
    banner->setParent(this);
    banner->hide();
    placeBanner();
}

void RootSplitView::setTipShown(bool shown)
{
    if (!m_banner)
        return;
    if (shown) {
        m_banner->show();
        // Over the sidebar, under the search layer.
        m_banner->raise();
        // Raising the banner put it above an open search, so the cover and then the panel are
        // raised again.
        if (m_searchPanel) {
            m_cover->raise();
            m_searchPanel->raise();
        }
    }
    m_animator->animate(QStringLiteral("tip"), shown ? 1.0 : 0.0, pv::Motion::snappy, [this](const QVariant &value) {
        m_tipProgress = value.toDouble();
        placeBanner();
    });
    placeBanner();
}

void RootSplitView::placeBanner()
{
    if (!m_banner)
        return;
    // The banner takes the view's width less the padding on both sides, up to its maximum; the
    // inner `max` keeps a very narrow view from giving a negative width.
    const int width = std::min(FileManagerTipBanner::maxWidth, std::max(0, this->width() - 2 * bannerPadding));
    const int height = m_banner->heightForWidth(width);
    // At progress 0 the banner is pushed down by its height plus the padding, which puts its top
    // exactly at the view's bottom edge. At 1 the shift is 0 and it rests `bannerPadding` above
    // that edge.
    const double hiddenBy = (1.0 - m_tipProgress) * (height + bannerPadding);
    m_banner->setGeometry((this->width() - width) / 2, int(this->height() - bannerPadding - height + hiddenBy), width,
                          height);
    // The fade runs only while it moves; at rest the banner carries no effect.
    if (m_tipProgress > 0 && m_tipProgress < 1) {
        if (!m_bannerFade) {
            m_bannerFade = new QGraphicsOpacityEffect(m_banner);
            m_banner->setGraphicsEffect(m_bannerFade);
        }
        m_bannerFade->setOpacity(m_tipProgress);
    } else if (m_bannerFade) {
        // Replacing the effect with null makes Qt delete the old one.
        m_banner->setGraphicsEffect(nullptr);
    }
    // Visibility follows the progress, so a banner being dismissed stays visible until its fade
    // has reached 0.
    m_banner->setVisible(m_tipProgress > 0);
}

void RootSplitView::followSearch()
{
    const bool presented = m_context.isSearchPresented();
    // The panel's existence is the presented state; a signal that does not change it must neither
    // build a second panel nor remove the current one.
    if (presented == bool(m_searchPanel))
        return;
    if (presented) {
        m_searchPanel = new SearchPanel(m_context, this);
        m_searchPanel->installEventFilter(this);
        m_cover->show();
        // The cover goes above everything else, then the panel above the cover; the reverse order
        // would dim the panel and block its clicks.
        m_cover->raise();
        m_searchPanel->show();
        m_searchPanel->raise();
        m_searchPanel->setFocus(Qt::OtherFocusReason);
    } else {
        m_cover->hide();
        m_searchPanel->hide();
        // Deletion waits for the event loop, so a close that starts in one of the panel's own
        // handlers does not destroy it while that handler runs.
        m_searchPanel->deleteLater();
        m_searchPanel = nullptr;
    }
    place();
}

bool RootSplitView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_cover && event->type() == QEvent::MouseButtonPress) {
        // Only the context is changed here; the panel is taken down by `followSearch` when the
        // context reports the change.
        m_context.setSearchPresented(false);
        // The press is consumed and reaches nothing beneath the cover.
        return true;
    }
    // The panel grows and shrinks with its results.
    if (watched == m_searchPanel && event->type() == QEvent::LayoutRequest)
        place();
    return QWidget::eventFilter(watched, event);
}

void RootSplitView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void RootSplitView::place()
{
    const QRect all = rect();
    const int inset = int(m_inset);
    m_backdrop->setGeometry(all);
    // The main column gives up the inset on its left, so it widens as the sidebar slides out.
    m_mainColumn->setGeometry(inset, 0, std::max(0, all.width() - inset), all.height());
    // The sidebar keeps its width and only moves: at full inset its left edge is at
    // `sidebarMargin`, and at inset 0 it lies `sidebarInset` further left.
    m_sidebar->setGeometry(inset - sidebarInset + sidebarMargin, sidebarMargin, FloatingSidebar::panelWidth,
                           std::max(0, all.height() - 2 * sidebarMargin));
    m_cover->setGeometry(all);
    placeBanner();
    if (m_searchPanel) {
        // The panel is centred in the space beside the sidebar, not in the whole view. With an
        // inset of 200 in a view 1000 wide, 800 is available, and a panel 600 wide starts at 200 +
        // 100 = 300.
        const int available = std::max(0, all.width() - inset);
        const int width = std::min(SearchPanel::panelWidth, available);
        // The panel is as tall as its content asks, but never reaches below the bottom of the
        // view.
        const int height = std::min(m_searchPanel->sizeHint().height(), std::max(0, all.height() - searchTop));
        m_searchPanel->setGeometry(inset + (available - width) / 2, searchTop, width, height);
    }
}
