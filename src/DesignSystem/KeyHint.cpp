/*
 * Replaces every command sign, wherever it stands, with "Ctrl+".
 */
#include "DesignSystem/KeyHint.h"

namespace pv {

QString keyHintText(const QString &hint)
{
    QString text = hint;
    text.replace(QChar(0x2318), QStringLiteral("Ctrl+"));
    return text;
}

} // namespace pv
