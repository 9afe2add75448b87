#pragma once

#include <QEvent>
#include <QVariant>
#include <QWidget>

/// Values a container sets for its whole subtree ("pvGlassRendering", "pvIncreasedContrast",
/// "pvActionPlacement"). The innermost writer wins. Widgets read them on `QEvent::Polish` and on the
/// `pv::env::changeEvent()` event, never in their constructor (no parent yet). GUI thread.
namespace pv::env {

inline const char *const glassRendering = "pvGlassRendering";
inline const char *const increasedContrast = "pvIncreasedContrast";
inline const char *const actionPlacement = "pvActionPlacement";

/// The event every descendant of a writer receives after the write.
QEvent::Type changeEvent();

/// Writes `value` for `widget` and its subtree (an invalid value removes the write) and tells the subtree.
void set(QWidget *widget, const char *key, const QVariant &value);

/// The innermost value written at `widget` or above it, else nothing.
QVariant lookup(const QWidget *widget, const char *key);

/// The innermost value as `T`, else `fallback`.
template <class T> T get(const QWidget *widget, const char *key, T fallback)
{
    const QVariant value = lookup(widget, key);
    return value.canConvert<T>() && value.isValid() ? value.value<T>() : fallback;
}

} // namespace pv::env
