#pragma once

#include "DesignSystem/Tokens/Palette.h"

#include <QWidget>

namespace pv {

/// Whether `widget` paints in the dark appearance: its own (inherited or forced) Window colour is dark.
inline bool isDark(const QWidget *widget) { return widget->palette().color(QPalette::Window).lightnessF() < 0.5; }

/// `colour` resolved for the appearance `widget` paints in. GUI thread.
inline QColor color(const QWidget *widget, const Dyn &colour) { return colour.pick(isDark(widget)); }

/// The colour `t` of the way from `from` to `to`, each channel alpha included. A spring animating `t` may
/// overshoot its ends; the colour stops at them, where an out-of-range channel would make it invalid.
QColor mixed(const QColor &from, const QColor &to, double t);

} // namespace pv
