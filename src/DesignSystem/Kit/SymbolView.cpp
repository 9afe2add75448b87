/*
 * Paints a tinted symbol from a cached pixmap. Name, colour and palette changes empty the cache
 * and ask for a repaint, and the next paint builds the pixmap again at the device's pixel ratio.
 * Colours go through retint(), which resolves m_color and fades or jumps m_current to the result.
 */
#include "DesignSystem/Kit/SymbolView.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Kit/Animator.h"
#include "DesignSystem/Symbols.h"

#include <QEvent>
#include <QPainter>

namespace pv {

SymbolView::SymbolView(const QString &name, int px, const Dyn &color, QWidget *parent)
    : QWidget(parent), m_name(name), m_px(px), m_color(color), m_animator(new Animator(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    retint(false);
}

void SymbolView::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    m_cache = {};
    update();
}

void SymbolView::setColor(const Dyn &color)
{
    m_color = color;
    retint(true);
}

void SymbolView::retint(bool animated)
{
    const QColor target = pv::color(this, m_color);
    const auto apply = [this](const QVariant &value) {
        m_current = value.value<QColor>();
        m_cache = {};
        update();
    };
    if (animated)
        m_animator->animate(QStringLiteral("color"), target, Motion::snappy, apply);
    else
        m_animator->jump(QStringLiteral("color"), target, apply);
}

QSize SymbolView::sizeHint() const { return QSize(m_px, m_px); }

void SymbolView::changeEvent(QEvent *event)
{
    // The same m_color may resolve differently in the new palette, so it is looked up again,
    // without a fade.
    if (event->type() == QEvent::PaletteChange)
        retint(false);
    QWidget::changeEvent(event);
}

void SymbolView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const qreal ratio = painter.device()->devicePixelRatioF();
    // A move to a screen of another scale also rebuilds the pixmap.
    if (m_cache.isNull() || !qFuzzyCompare(m_cache.devicePixelRatio(), ratio))
        m_cache = symbolPixmap(m_name, m_px, m_current, ratio);
    const QPointF origin((width() - m_px) / 2.0, (height() - m_px) / 2.0);
    painter.drawPixmap(origin, m_cache);
}

} // namespace pv
