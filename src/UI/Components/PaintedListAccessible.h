#pragma once

#include <QModelIndex>

class QWidget;

/// A list view whose rows are painted and whose row in use carries a live editor (its persistent editor)
/// with the row's real controls. Qt's own element of an item view lists only its items, so neither the live
/// controls nor the focus moving in them would reach a screen reader. A list view that also derives from this
/// class, once `PaintedListAccessible::install()` has run, reads as a list of its rows:
/// - a painted row is an item named by its `Qt::AccessibleTextRole` (else its display text) and described by its
///   `Qt::AccessibleDescriptionRole`: what the row shows;
/// - the live row's item is its editor itself, named and described the same, whose children are the editor's
///   controls, so the focus in them lands on elements of the list;
/// - every item's set-focus action brings the live controls onto its row and gives the first of them the
///   keyboard focus, as Tab into the row does.
/// GUI thread.
class PaintedList {
public:
    virtual ~PaintedList() = default;

    /// The row whose live controls `editor` holds, or an invalid index when it is not the list's live editor.
    virtual QModelIndex rowOf(const QWidget *editor) const = 0;
    /// Brings the live controls onto `index`'s row and gives the first of them the keyboard focus.
    virtual void focusRow(const QModelIndex &index) = 0;

protected:
    PaintedList() = default;
    PaintedList(const PaintedList &) = default;
    PaintedList &operator=(const PaintedList &) = default;
};

namespace PaintedListAccessible {

/// Registers the elements with Qt's accessibility; the first call does it, later calls do nothing. A painted
/// list calls it before anything can ask for its element.
void install();

} // namespace PaintedListAccessible
