/*
 * Positions its four parts by hand instead of using a layout. A resize, a layout request from the
 * strip, a step of the strip's animation and a change of the strip or drag state all end in
 * place(), which works out every geometry afresh from the column's size, the strip's size hint and
 * the reveal fraction.
 */
#include "UI/Shell/MainColumn.h"

#include "DesignSystem/Kit/Animator.h"
#include "UI/Shell/DropOverlay.h"

#include <QEvent>

MainColumn::MainColumn(QWidget *topBar, QWidget *stage, QWidget *strip, DropOverlay *dropOverlay, QWidget *parent)
    : QWidget(parent), m_topBar(topBar), m_stage(stage), m_strip(strip), m_overlay(dropOverlay),
      m_animator(new pv::Animator(this))
{
    setObjectName(QStringLiteral("mainColumn"));
    for (QWidget *part : std::initializer_list<QWidget *>{topBar, stage, strip, dropOverlay})
        part->setParent(this);
    // The stage goes to the bottom of the stacking order, so the strip slides over it.
    stage->lower();
    m_strip->hide();
    m_overlay->hide();
    // The strip's height follows its face (running, finished); the layout follows the strip.
    m_strip->installEventFilter(this);
}

// In a column 800 high with a strip of 100, the bottom is 800 - 24 - 100 - 20 = 656 and the stage
// is 594 high; without the strip it is 738. A column too low for its parts gives height 0, not a
// negative one.
QRect MainColumn::stageRect(QSize size, bool stripShown, int stripHeight)
{
    const int bottom = stripShown ? size.height() - stripInset - stripHeight - stageToStrip : size.height();
    return QRect(0, topBarHeight, size.width(), std::max(0, bottom - topBarHeight));
}

void MainColumn::setStripShown(bool shown)
{
    if (m_stripShown == shown)
        return;
    m_stripShown = shown;
    if (shown && !m_dragging)
        m_strip->show();
    m_animator->animate(QStringLiteral("strip"), shown ? 1.0 : 0.0, pv::Motion::snappy, [this](const QVariant &v) {
        m_stripReveal = v.toDouble();
        // Both conditions are needed: a slide-in also starts at 0, and must not hide the strip it
        // is bringing up.
        if (m_stripReveal <= 0 && !m_stripShown)
            m_strip->hide();
        place();
    });
    // The stage takes its new size at once, since its rectangle depends on the flag and not on the
    // reveal.
    place();
}

void MainColumn::setDragging(bool dragging)
{
    if (m_dragging == dragging)
        return;
    m_dragging = dragging;
    // Hidden, not removed: the stage and the strip keep their place and their state under the overlay.
    m_stage->setVisible(!dragging);
    // A strip still sliding out comes back after a drag too; the animation hides it when it
    // reaches 0.
    m_strip->setVisible(!dragging && (m_stripShown || m_stripReveal > 0));
    m_overlay->setShown(dragging);
    if (dragging)
        m_overlay->raise();
    place();
}

int MainColumn::stripHeight() const
{
    return m_strip->sizeHint().height();
}

void MainColumn::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

bool MainColumn::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_strip && event->type() == QEvent::LayoutRequest)
        place();
    return QWidget::eventFilter(watched, event);
}

void MainColumn::place()
{
    const QSize size = this->size();
    m_topBar->setGeometry(0, 0, size.width(), topBarHeight);
    const int height = stripHeight();
    m_stage->setGeometry(stageRect(size, m_stripShown, height));
    const int dockedTop = size.height() - stripInset - height;
    const int hiddenTop = size.height();
    // Height 800 and a strip of 100 give a docked top of 676 and a hidden top of 800, so a reveal
    // of 0.5 puts the strip at 738.
    const int top = int(hiddenTop + (dockedTop - hiddenTop) * m_stripReveal);
    m_strip->setGeometry(stripInset, top, std::max(0, size.width() - 2 * stripInset), height);
    m_overlay->setGeometry(stripInset, topBarHeight + 10, std::max(0, size.width() - 2 * stripInset),
                           std::max(0, size.height() - topBarHeight - 10 - stripInset));
}
