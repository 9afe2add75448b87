#pragma once

#include "DesignSystem/Colors.h"

#include <QString>

class QAbstractButton;

/// Gives `button` the symbol `name` as its icon, drawn in `color` for the button's scheme at its icon size,
/// and draws it again whenever the scheme or the screen changes. Calling it again on the same
/// button changes the symbol. GUI thread.
void tintSymbol(QAbstractButton *button, const QString &name, const pv::Dyn &color);
