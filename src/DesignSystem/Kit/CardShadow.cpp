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

CardShadow::Place CardShadow::placeFor(QWidget &card)
{
    Place place{card.parentWidget(), &card};
    if (!place.host)
        return place;
    QRect shadow = glass_shadow::area(card.geometry());
    while (!place.host->isWindow() && place.host->parentWidget() && !scrolls(*place.host)) {
        const QRect inWindow(place.host->mapFrom(place.host->window(), QPoint()), place.host->window()->size());
        if (place.host->rect().contains(shadow & inWindow))
            break;
        shadow.translate(place.host->pos());
        place.branch = place.host;
        place.host = place.host->parentWidget();
    }
    return place;
}

CardShadow::CardShadow(QWidget &card, const Place &place, const GlassSpec &spec)
    : QWidget(place.host), m_card(&card), m_spec(spec)
{
    setObjectName(QStringLiteral("cardShadow"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    follow(*place.branch);
}

QRect CardShadow::areaNow() const
{
    return glass_shadow::area(QRect(m_card->mapTo(parentWidget(), QPoint()), m_card->size()));
}

void CardShadow::follow(QWidget &branch)
{
    if (!m_card)
        return;
    setGeometry(areaNow());
    setVisible(m_card->isVisibleTo(parentWidget()));
    // Restacking repaints it: only when something was raised over it or lowered under it.
    const QObjectList &siblings = parentWidget()->children();
    if (siblings.indexOf(this) + 1 != siblings.indexOf(&branch))
        stackUnder(&branch);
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

void ShadowCaster::place(QWidget &card)
{
    m_placeQueued = false;
    const CardShadow::Place now = CardShadow::placeFor(card);
    if (!now.host)
        return;
    if (m_shadow && m_shadow->parentWidget() == now.host) {
        m_shadow->follow(*now.branch);
        return;
    }
    // Laid out afresh, the card needs another host: a new shadow there rather than one moved between parents.
    delete m_shadow.data();
    m_shadow = new CardShadow(card, now, m_spec);
}

void ShadowCaster::cardEvent(QWidget &card, const QEvent &event)
{
    if (!m_spec.shadow)
        return;
    switch (event.type()) {
    case QEvent::Show:
    case QEvent::Hide:
        // Only the visibility once cast: a show or a hide runs through every widget of a branch, not the time
        // to make the shadow anew elsewhere.
        if (m_shadow) {
            m_shadow->setVisible(card.isVisibleTo(m_shadow->parentWidget()));
        } else if (!m_cast && event.type() == QEvent::Show && card.parentWidget() && !card.isWindow()) {
            m_cast = true;
            place(card);
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ZOrderChange:
        if (m_cast)
            place(card);
        break;
    case QEvent::Paint:
        // A widget between the card and the host moved the card: it repaints where it now lies. The shadow
        // follows once this paint is done, not in the middle of it. The card carries the call: placing may
        // delete the shadow, which must not be what the call is delivered to.
        if (m_shadow && !m_placeQueued && m_shadow->geometry() != m_shadow->areaNow()) {
            m_placeQueued = true;
            QMetaObject::invokeMethod(
                &card, [this, &card] { place(card); }, Qt::QueuedConnection);
        }
        break;
    default:
        break;
    }
}

} // namespace pv
