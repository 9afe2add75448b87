/*
 * Supplies Qt's accessibility with elements for painted lists, through a factory that install()
 * registers. The factory makes a ListElement for the list and an EditorItem for a widget sitting
 * directly on its viewport; the ListElement itself makes a RowItem when a painted row is first
 * asked for. Calls then go both ways: the list resolves a row to its editor or its RowItem, and
 * those find their parent by querying the view. Set-focus actions end in PaintedList::focusRow(),
 * and rowOf() tells which row an editor currently stands for.
 */
#include "UI/Components/PaintedListAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QListView>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QWindow>

namespace {

PaintedList *paintedList(QListView *view)
{
    // A cross-cast, since PaintedList is no base of QListView; it gives null for a null view and
    // for a list that isn't painted.
    return dynamic_cast<PaintedList *>(view);
}

/// What a row's item reads: the row's own words for a screen reader, else its display text.
QString rowText(const QModelIndex &index, QAccessible::Text kind)
{
    switch (kind) {
    case QAccessible::Name:
        if (const QString spoken = index.data(Qt::AccessibleTextRole).toString(); !spoken.isEmpty())
            return spoken;
        // An empty accessible text counts as none, so the row still gets a name.
        return index.data(Qt::DisplayRole).toString();
    case QAccessible::Description:
        return index.data(Qt::AccessibleDescriptionRole).toString();
    default:
        return {};
    }
}

/// A painted row: an item with the row's words and no children. It keeps its row as the rows around it come
/// and go, and is no longer valid once its row is gone.
class RowItem final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // The persistent index follows the row through insertions and removals, and the guarded
    // pointer turns null when the view is destroyed; isValid() rests on both.
    RowItem(QListView *view, const QModelIndex &index) : m_view(view), m_index(index) {}

    QListView *view() const { return m_view; }
    int row() const { return m_index.row(); }

    bool isValid() const override { return m_view && m_index.isValid(); }
    // A painted row has no QObject behind it. ListElement::indexOfChild() uses this to tell it
    // from an editor, and Qt can't delete the item along with an object, so the list does it.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text kind) const override { return isValid() ? rowText(m_index, kind) : QString(); }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect place = m_view->visualRect(m_index);
        // visualRect() is in viewport coordinates, while accessibility expects screen coordinates.
        return {m_view->viewport()->mapToGlobal(place.topLeft()), place.size()};
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid() || !m_view->isVisible()) {
            state.invisible = true;
            return state;
        }
        state.focusable = true;
        // Both sides are in viewport coordinates. A row scrolled out of view stays focusable and
        // is only marked as offscreen.
        if (!m_view->viewport()->visibleRegion().intersects(m_view->visualRect(m_index)))
            state.offscreen = true;
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast is needed before the pointer becomes void*: the action interface is a second
        // base and may lie at another address than the object.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override { return {setFocusAction()}; }
    void doAction(const QString &action) override
    {
        if (action != setFocusAction() || !isValid())
            return;
        // Moving the live controls here gives the row an editor, so the list then answers for it
        // with the EditorItem instead of this item.
        if (PaintedList *list = paintedList(m_view))
            list->focusRow(QModelIndex(m_index));
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<QListView> m_view;
    QPersistentModelIndex m_index;
};

/// The live row: the editor widget itself as the row's item, its controls its children.
class EditorItem final : public QAccessibleWidget {
public:
    EditorItem(QWidget *editor, QListView *view) : QAccessibleWidget(editor, QAccessible::ListItem), m_view(view) {}

    QAccessibleInterface *parent() const override
    {
        // The widget's own parent would be the viewport; naming the list keeps the editor a direct
        // child of it, as ListElement::child() reports it.
        return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : QAccessibleWidget::parent();
    }
    QString text(QAccessible::Text kind) const override
    {
        // Other kinds of text, and an editor that holds no row at the moment, fall through to the
        // widget's own answer.
        if (kind == QAccessible::Name || kind == QAccessible::Description)
            if (const QModelIndex index = row(); index.isValid())
                return rowText(index, kind);
        return QAccessibleWidget::text(kind);
    }
    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        // The plain widget offers this action only if it takes focus itself, but a row must offer
        // it even when just its controls do.
        if (!names.contains(setFocusAction()))
            names.prepend(setFocusAction());
        return names;
    }
    void doAction(const QString &action) override
    {
        if (action != setFocusAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        // The list can't be null here: row() gives a valid index only after finding it.
        if (const QModelIndex index = row(); index.isValid())
            paintedList(m_view)->focusRow(index);
    }

private:
    QModelIndex row() const
    {
        PaintedList *list = paintedList(m_view);
        return list ? list->rowOf(widget()) : QModelIndex();
    }

    QPointer<QListView> m_view;
};

/// The list: one item per row, in row order.
class ListElement final : public QAccessibleWidget {
public:
    explicit ListElement(QListView *view) : QAccessibleWidget(view, QAccessible::List) {}

    ~ListElement() override
    {
        // The list registered these items by hand, so it must also remove them, or they would stay
        // in Qt's registry after the list is gone.
        for (const QAccessible::Id id : std::as_const(m_items))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override
    {
        const QAbstractItemModel *model = view()->model();
        // Zero without a model also protects child(), whose range check then refuses every row
        // before the model is used.
        return model ? model->rowCount(view()->rootIndex()) : 0;
    }

    QAccessibleInterface *child(int row) const override
    {
        if (row < 0 || row >= childCount())
            return nullptr;
        const QModelIndex index = view()->model()->index(row, view()->modelColumn(), view()->rootIndex());
        // A row with a widget on it is represented by that widget, so its controls can be reached;
        // the others get a painted item.
        if (QWidget *editor = view()->indexWidget(index))
            return QAccessible::queryAccessibleInterface(editor);
        return painted(index);
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        // An editor's row is asked of the list each time, since the live editor can move between
        // rows.
        if (auto *editor = qobject_cast<QWidget *>(child->object())) {
            const QModelIndex index = paintedList(view())->rowOf(editor);
            return index.isValid() ? index.row() : -1;
        }
        // An item of another list, or one whose row is gone, is not a child here.
        const auto *item = dynamic_cast<const RowItem *>(child);
        return item && item->isValid() && item->view() == view() ? item->row() : -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        QWidget *viewport = view()->viewport();
        // The point arrives in screen coordinates, and indexAt() expects viewport ones.
        const QPoint at = viewport->mapFromGlobal(QPoint(x, y));
        if (!viewport->rect().contains(at))
            return nullptr;
        const QModelIndex index = view()->indexAt(at);
        return index.isValid() ? child(index.row()) : nullptr;
    }

private:
    QListView *view() const { return static_cast<QListView *>(widget()); }

    /// The kept item of a painted row; a kept one that no longer shows that row is let go.
    QAccessibleInterface *painted(const QModelIndex &index) const
    {
        const int row = index.row();
        if (const auto kept = m_items.constFind(row); kept != m_items.constEnd()) {
            // The cast holds because m_items stores only the ids of RowItems, registered below.
            // The lookup gives null if the item has already been deleted.
            auto *item = static_cast<RowItem *>(QAccessible::accessibleInterface(*kept));
            if (item && item->isValid() && item->row() == row)
                return item;
            // The key is the row at the time of asking, while the item follows its data. After an
            // insertion at the top, the item kept under 3 reports row 4, so a request for row 3
            // drops it and makes a new one.
            QAccessible::deleteAccessibleInterface(*kept);
            m_items.erase(kept);
        }
        auto *item = new RowItem(view(), index);
        // Registering hands the item to Qt, which owns it until deleteAccessibleInterface() is
        // called with this id.
        m_items.insert(row, QAccessible::registerAccessibleInterface(item));
        return item;
    }

    mutable QHash<int, QAccessible::Id> m_items; // the painted rows' items asked for, by row
};

/// The widget `editor` is the live editor of, when its parent is the viewport of a painted list.
QListView *listOfEditor(QWidget *editor)
{
    // Only the place in the widget tree is checked. Whether the widget is the live editor can
    // change later, so EditorItem asks rowOf() on each call.
    QWidget *viewport = editor->parentWidget();
    auto *view = qobject_cast<QListView *>(viewport ? viewport->parentWidget() : nullptr);
    return view && view->viewport() == viewport && paintedList(view) ? view : nullptr;
}

// Qt asks for each class of a widget's lineage, most derived first; both elements are decided at the first.
QAccessibleInterface *paintedListFactory(const QString &className, QObject *object)
{
    // Null means not handled here, and Qt goes on to its other ways of making an element.
    if (!object || !object->isWidgetType() || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    // Tested before the editor case, so a painted list is always exposed as a list. The
    // ListElement can therefore count on its view being a PaintedList.
    if (auto *view = qobject_cast<QListView *>(widget); view && paintedList(view))
        return new ListElement(view);
    if (QListView *view = listOfEditor(widget))
        return new EditorItem(widget, view);
    return nullptr;
}

} // namespace

namespace PaintedListAccessible {

void install()
{
    static const bool installed = [] {
        // The static's initialiser runs once even if several callers arrive together, so the
        // factory is registered a single time.
        QAccessible::installFactory(paintedListFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace PaintedListAccessible
