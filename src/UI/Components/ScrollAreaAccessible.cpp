/*
 * Gives Qt's accessibility an element for plain scroll areas that works out its children anew on
 * each call. childCount, child, indexOfChild and childAt all go through children(), so they share
 * one order, but an index holds only until a bar or the corner widget shows or hides. The factory
 * chooses the classes served, and install registers it.
 */
#include "UI/Components/ScrollAreaAccessible.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QScrollBar>

namespace {

class ScrollArea final : public QAccessibleWidget {
public:
    explicit ScrollArea(QAbstractScrollArea *area) : QAccessibleWidget(area, QAccessible::Client) {}

    // The base is asked first, because the area itself is gone when it answers false.
    bool isValid() const override { return QAccessibleWidget::isValid() && area()->viewport(); }
    int childCount() const override { return int(children().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QWidgetList list = children();
        // With the viewport and both bars shown, index 2 is the second bar. Once one bar hides,
        // the list has 2 entries and the same index gives null.
        return index >= 0 && index < list.size() ? QAccessible::queryAccessibleInterface(list.at(index)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child || !child->object())
            return -1;
        // An object that is no widget casts to null, which the list never holds, so the answer is
        // -1.
        return int(children().indexOf(qobject_cast<QWidget *>(child->object())));
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        if (!area()->isVisible())
            return nullptr;
        for (QWidget *widget : children()) {
            // The point is in screen coordinates, so each widget's rectangle is moved there before
            // the test.
            if (QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()).contains(x, y))
                return QAccessible::queryAccessibleInterface(widget);
        }
        return nullptr;
    }

private:
    QAbstractScrollArea *area() const { return static_cast<QAbstractScrollArea *>(widget()); }

    QWidgetList children() const
    {
        QWidgetList list;
        if (QWidget *viewport = area()->viewport())
            list << viewport;
        for (QScrollBar *bar : {area()->horizontalScrollBar(), area()->verticalScrollBar()}) {
            if (bar && bar->isVisible() && bar->parentWidget())
                list << bar->parentWidget();
        }
        if (QWidget *corner = area()->cornerWidget(); corner && corner->isVisible())
            list << corner;
        return list;
    }
};

// Qt asks the factories for each class of the widget's lineage, most derived first, so item views, text edits
// and other areas with their own elements keep them; only the two classes Qt serves with its plain scroll area
// element come here.
QAccessibleInterface *scrollAreaFactory(const QString &className, QObject *object)
{
    // Returning null lets Qt go on to its other factories.
    if (className != QLatin1String("QScrollArea") && className != QLatin1String("QAbstractScrollArea"))
        return nullptr;
    auto *area = qobject_cast<QAbstractScrollArea *>(object);
    return area ? new ScrollArea(area) : nullptr;
}

} // namespace

namespace ScrollAreaAccessible {

void install()
{
    static const bool installed = [] {
        QAccessible::installFactory(scrollAreaFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace ScrollAreaAccessible
