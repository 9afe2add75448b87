#pragma once

#include "DesignSystem/Kit/Button.h"
#include "DesignSystem/Kit/Label.h"

#include <QString>

class QWidget;

/// The small building blocks the HUD and the tray popover share: texts that screen readers read as they are
/// painted, and plain buttons made of a text. GUI thread.
namespace HUDText {

/// A label painting `text` in `token`, read out as `text`; `objectName` names it for tests.
pv::Label *label(const QString &text, pv::TypeToken token, const QString &objectName, QWidget *parent);
/// Sets what `label` paints and says.
void setText(pv::Label *label, const QString &text);

/// A borderless button whose face is `text` in `token` and `color`; the whole rectangle takes the click. It
/// takes no keyboard focus when `takesFocus` is false (the HUD never takes focus from another application).
pv::Button *plainButton(const QString &text, pv::TypeToken token, const pv::Dyn &color, const QString &objectName,
                        bool takesFocus, QWidget *parent);

} // namespace HUDText
