#include "DesignSystem/Kit/PaintedText.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QTextDocument>
#include <QWidget>

namespace pv {

namespace {

/// The element assistive technology sees for a widget that paints its own text: static text named after it.
class PaintedTextAccessible final : public QAccessibleWidget {
public:
    explicit PaintedTextAccessible(QWidget *widget) : QAccessibleWidget(widget, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        if (const QString given = widget()->accessibleName(); !given.isEmpty())
            return given;
        // Looked up on each call: while the widget is being destroyed it is no longer a painted text.
        const auto *painted = dynamic_cast<const PaintedText *>(widget());
        return painted ? painted->paintedText() : QString();
    }
};

QAccessibleInterface *paintedTextFactory(const QString &, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (dynamic_cast<const PaintedText *>(object))
        return new PaintedTextAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

PaintedText::PaintedText()
{
    // Installed with the first painted text, so every screen of every program reads its texts with nothing to
    // remember at start-up. Installed after the application's own factories, it is asked before them, which
    // matters for a widget class without its own meta-object: the widgets' factory would take it for a plain
    // QWidget.
    static const bool installed = [] {
        QAccessible::installFactory(paintedTextFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void PaintedText::paintedTextChanged(QObject *self)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(self, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void setPlainToolTip(QWidget *widget, const QString &text)
{
    widget->setToolTip(Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text);
    widget->setAccessibleDescription(text);
}

} // namespace pv
