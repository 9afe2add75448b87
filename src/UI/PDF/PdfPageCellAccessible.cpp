/*
 * Makes page cells readable and operable for assistive technology. `install` registers a factory
 * with Qt, which then builds an interface for a cell on demand; that interface reads the selection
 * live from the cell and sends a press to `click`. Changes go the other way through
 * `selectionChanged`, to Qt or to a sink set in its place.
 */
#include "UI/PDF/PdfPageCellAccessible.h"

#include "UI/PDF/PdfPageCell.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

/// The cell is a button, as its keys make it: Tab reaches each page, Space presses it.
class CellAccessible final : public QAccessibleWidget {
public:
    explicit CellAccessible(PdfPageCell *cell) : QAccessibleWidget(cell, QAccessible::Button) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectable = true;
        state.checkable = true;
        const auto *shown = cell();
        // The interface can be queried when its widget is gone, so a missing cell reads as not
        // selected.
        state.selected = shown && shown->isSelected();
        state.checked = state.selected;
        return state;
    }

    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString &action) override
    {
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        // A press from here carries no modifiers, so it acts like a plain click.
        if (PdfPageCell *shown = cell(); shown && shown->isEnabled())
            shown->click();
    }

private:
    PdfPageCell *cell() const { return qobject_cast<PdfPageCell *>(widget()); }
};

std::function<void(QAccessibleEvent *)> &eventSink()
{
    static std::function<void(QAccessibleEvent *)> sink;
    return sink;
}

QAccessibleInterface *cellFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String(PdfPageCell::staticMetaObject.className()))
        if (auto *cell = qobject_cast<PdfPageCell *>(object))
            return new CellAccessible(cell);
    // A null result tells Qt that this factory does not handle the object, so it goes on to
    // others.
    return nullptr;
}

} // namespace

namespace PdfPageCellAccessible {

void install()
{
    // The static initialiser runs once, so each cell's constructor may call this without
    // registering the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(cellFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void selectionChanged(PdfPageCell *cell)
{
    // Only while someone listens: a select-all would otherwise build an element for every page.
    const std::function<void(QAccessibleEvent *)> &sink = eventSink();
    if (!sink && !QAccessible::isActive())
        return;
    // These flags name which states changed, not their new values; a listener reads those from
    // `state`.
    QAccessible::State changes;
    changes.selected = true;
    changes.checked = true;
    QAccessibleStateChangeEvent event(cell, changes);
    if (sink)
        sink(&event);
    else
        QAccessible::updateAccessibility(&event);
}

void setEventSink(std::function<void(QAccessibleEvent *)> sink)
{
    eventSink() = std::move(sink);
}

} // namespace PdfPageCellAccessible
