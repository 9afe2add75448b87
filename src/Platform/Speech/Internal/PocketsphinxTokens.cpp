/*
 * Tells real words from the recogniser's marker tokens by their enclosing characters and strips a
 * trailing variant number.
 */
#include "Platform/Speech/Internal/PocketsphinxTokens.h"

#include <QRegularExpression>

namespace PocketsphinxTokens {

std::optional<QString> wordOf(const QString &token)
{
    const QString trimmed = token.trimmed();
    // The size check stops "++" and "+++" from matching, where the same plus signs would serve as
    // both ends.
    const bool enclosed = (trimmed.startsWith(QLatin1Char('<')) && trimmed.endsWith(QLatin1Char('>')))
        || (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']')))
        || (trimmed.size() >= 4 && trimmed.startsWith(QLatin1String("++")) && trimmed.endsWith(QLatin1String("++")));
    if (trimmed.isEmpty() || enclosed)
        return std::nullopt;
    static const QRegularExpression variant(QStringLiteral("\\(\\d+\\)$"));
    QString word = trimmed;
    word.remove(variant);
    if (word.isEmpty())
        return std::nullopt;
    return word;
}

} // namespace PocketsphinxTokens
