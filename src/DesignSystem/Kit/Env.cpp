/*
 * Keeps subtree settings as dynamic properties: a write sends a change event to the widget and
 * then its descendants, and a read climbs the parents to the nearest valid value.
 */
#include "DesignSystem/Kit/Env.h"

#include <QCoreApplication>
#include <QPointer>

namespace pv::env {

QEvent::Type changeEvent()
{
    // Each registration hands out a new number, so the static keeps one for the whole process.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void set(QWidget *widget, const char *key, const QVariant &value)
{
    widget->setProperty(key, value);
    QEvent own(changeEvent());
    QCoreApplication::sendEvent(widget, &own);
    // A handler may delete widgets of the subtree: only live ones are told.
    QList<QPointer<QWidget>> descendants;
    // Gathered after the widget's own handler has run, so children it added are told too.
    for (QWidget *child : widget->findChildren<QWidget *>())
        descendants.append(child);
    for (const QPointer<QWidget> &child : descendants) {
        if (!child)
            continue;
        QEvent event(changeEvent());
        QCoreApplication::sendEvent(child, &event);
    }
}

QVariant lookup(const QWidget *widget, const char *key)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QVariant value = w->property(key);
        if (value.isValid())
            return value;
    }
    return {};
}

} // namespace pv::env
