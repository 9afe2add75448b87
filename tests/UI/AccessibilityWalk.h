#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

/// The texts `widget` itself paints (its children left out), in painting order: what a sighted user reads on
/// it. Found by rendering the widget onto a device that records text instead of drawing it.
QStringList paintedTexts(QWidget *widget);

/// Walks the accessibility tree under `root` as a screen reader would (QAccessible::queryAccessibleInterface,
/// then each element's children) and returns one line per fault, naming the widget by its object name or class:
/// a visible widget that paints text but has no accessible name, and a description that is a tooltip's markup
/// ("<p>…</p>") rather than its plain sentence. Empty: nothing wrong.
QStringList accessibilityFaults(QWidget *root);

/// The accessible names of the visible elements under `root`, in tree order.
QStringList accessibleNames(QWidget *root);

class QAccessibleInterface;

/// Whether a screen reader walking down from `root`'s element reaches `element`: every element from it up to
/// `root`'s has a parent that lists it among its children.
bool reachableFrom(QWidget *root, QAccessibleInterface *element);

/// The first element under `root` (itself left out), depth first, that `wanted` accepts, or null.
QAccessibleInterface *descendant(QAccessibleInterface *root,
                                 const std::function<bool(QAccessibleInterface *)> &wanted);

/// The element Qt tells a screen reader took the focus when the keyboard focus moved to the widget that has it
/// now, or null.
QAccessibleInterface *focusedElement();
