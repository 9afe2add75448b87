#pragma once

#include <QString>

namespace pv {

/// A key hint as this desktop writes it: "⌘O" → "Ctrl+O", "⌘↩" → "Ctrl+↩", "⌘." → "Ctrl+.".
/// Text without the command sign is returned as it is.
QString keyHintText(const QString &hint);

} // namespace pv
