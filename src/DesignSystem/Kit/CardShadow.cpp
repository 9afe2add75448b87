#include "DesignSystem/Kit/CardShadow.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Kit/GlassShadow.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

namespace pv {

namespace {

/// Whether `widget` is a scroll area's viewport or what scrolls inside one: a shadow does not leave it.
bool scrolls(const QWidget &widget)
{
    const QWidget *parent = widget.parentWidget();
    const auto *area = parent ? qobject_cast<const QAbstractScrollArea *>(parent) : nullptr;
    if (area && area->viewport() == &widget)
        return true;
    const QWidget *grandparent = parent ? parent->parentWidget() : nullptr;
    const auto *outer = grandparent ? qobject_cast<const QAbstractScrollArea *>(grandparent) : nullptr;
    return outer && outer->viewport() == parent;
}

} // namespace

CardShadow *CardShadow::cast(QWidget &card, const GlassSpec &spec)
{
    if (!spec.shadow || !card.parentWidget() || card.isWindow())
        return nullptr;
    // The nearest widget holding all of the shadow that the window shows: a container fitted closely around
    // its card (an editor's frame is inset a few points) would cut it off in a straight line.
    QWidget *host = card.parentWidget();
    QWidget *branch = &card;
    QRect shadow = glass_shadow::area(card.geometry());
    while (!host->isWindow() && host->parentWidget() && !scrolls(*host)) {
        const QRect inWindow(host->mapFrom(host->window(), QPoint()), host->window()->size());
        if (host->rect().contains(shadow & inWindow))
            break;
        shadow.translate(host->pos());
        branch = host;
        host = host->parentWidget();
    }
    return new CardShadow(card, *host, *branch, spec);
}

CardShadow::CardShadow(QWidget &card, QWidget &host, QWidget &branch, const GlassSpec &spec)
    : QWidget(&host), m_card(&card), m_branch(&branch), m_spec(spec)
{
    setObjectName(QStringLiteral("cardShadow"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    follow();
}

QRect CardShadow::placeNow() const
{
    return glass_shadow::area(QRect(m_card->mapTo(parentWidget(), QPoint()), m_card->size()));
}

void CardShadow::follow()
{
    m_followQueued = false;
    if (!m_card || !m_branch)
        return;
    setGeometry(placeNow());
    setVisible(m_card->isVisibleTo(parentWidget()));
    // Restacking repaints it: only when something was raised over it or lowered under it.
    const QObjectList &siblings = parentWidget()->children();
    if (siblings.indexOf(this) + 1 != siblings.indexOf(m_branch.data()))
        stackUnder(m_branch);
}

void CardShadow::cardEvent(const QEvent &event)
{
    switch (event.type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ZOrderChange:
        follow();
        break;
    case QEvent::Paint:
        // A widget between the card and the host moved the card: it repaints where it now lies. The shadow
        // follows once this paint is done, not in the middle of it.
        if (!m_followQueued && m_card && geometry() != placeNow()) {
            m_followQueued = true;
            QMetaObject::invokeMethod(this, &CardShadow::follow, Qt::QueuedConnection);
        }
        break;
    default:
        break;
    }
}

void CardShadow::paintEvent(QPaintEvent *)
{
    const std::optional<QColor> colour = glassShadowColor(isDark(this), m_spec.shadow);
    if (!colour || !m_card)
        return;
    QPainter painter(this);
    const QPoint surface(2 * glass_shadow::blur, 2 * glass_shadow::blur - glass_shadow::offsetY);
    glass_shadow::paint(painter, QRect(surface, m_card->size()), m_spec, *colour);
}

ShadowCaster::~ShadowCaster()
{
    delete m_shadow.data();
}

void ShadowCaster::cardEvent(QWidget &card, const QEvent &event)
{
    if (!m_cast && event.type() == QEvent::Show && card.parentWidget()) {
        m_cast = true;
        m_shadow = CardShadow::cast(card, m_spec);
        return; // placed as it is made
    }
    if (m_shadow)
        m_shadow->cardEvent(event);
}

} // namespace pv
