/*
 * Lets a widget find the backdrop lying behind it through a dynamic property on the backdrop's
 * parent. The constructor sets it, a parent change moves it and the destructor clears it, while
 * behind() climbs the ancestors to read it.
 */
#include "DesignSystem/Backdrop.h"

#include <QEvent>
#include <QVariant>

namespace pv {

namespace {

// The property a backdrop's parent carries, holding the backdrop.
constexpr const char *backdropProperty = "pvBackdrop";

} // namespace

Backdrop::Backdrop(QWidget *parent) : QWidget(parent)
{
    announce();
}

Backdrop::~Backdrop()
{
    withdraw();
}

const Backdrop *Backdrop::behind(const QWidget *widget)
{
    for (const QWidget *ancestor = widget ? widget->parentWidget() : nullptr; ancestor;
         ancestor = ancestor->parentWidget()) {
        const QVariant held = ancestor->property(backdropProperty);
        if (!held.isValid())
            continue;
        // A backdrop is not behind itself or its own descendants; for those the climb goes on
        // outward.
        if (const auto *backdrop = qobject_cast<const Backdrop *>(held.value<QObject *>());
            backdrop && backdrop != widget && !backdrop->isAncestorOf(widget))
            return backdrop;
    }
    return nullptr;
}

bool Backdrop::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange) {
        // parentWidget() already gives the new parent here, so withdraw() relies on the remembered
        // one.
        withdraw();
        announce();
    }
    return QWidget::event(event);
}

void Backdrop::announce()
{
    QWidget *parent = parentWidget();
    if (!parent)
        return;
    parent->setProperty(backdropProperty, QVariant::fromValue(static_cast<QObject *>(this)));
    m_announcedTo = parent;
}

void Backdrop::withdraw()
{
    if (!m_announcedTo)
        return;
    // A sibling backdrop announced later has replaced this entry, and its own must survive.
    if (m_announcedTo->property(backdropProperty).value<QObject *>() == this)
        m_announcedTo->setProperty(backdropProperty, QVariant());
    m_announcedTo = nullptr;
}

} // namespace pv
