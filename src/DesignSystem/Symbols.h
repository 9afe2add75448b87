#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace pv {

/// The symbol `name` as an icon: the desktop theme's symbolic icon where the table names one and the theme
/// has it, else the bundled drawing. With PV_ICONS=bundled only bundled drawings are used. An unknown name
/// gives a null icon (and a warning). GUI thread.
QIcon symbol(const QString &name);
/// The symbol drawn `px` logical pixels square at `devicePixelRatio`, in one `color`. Cached. GUI thread.
QPixmap symbolPixmap(const QString &name, int px, const QColor &color, qreal devicePixelRatio);

/// Every symbol name the table knows, sorted.
QStringList symbolNames();
/// The freedesktop symbolic icon name behind `name`, or empty when the symbol is ours alone.
QString freedesktopName(const QString &name);
/// Whether `name` is in the table and its bundled drawing loads.
bool resolvesBundled(const QString &name);

} // namespace pv
