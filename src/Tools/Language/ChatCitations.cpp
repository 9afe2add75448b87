/*
 * Matches page citations with one shared expression and cuts them out of a copy, leaving the
 * spaces around them.
 */
#include "Tools/Language/ChatCitations.h"

const QRegularExpression &ChatCitations::pattern()
{
    static const QRegularExpression citation(QStringLiteral(R"(\[p\.?\s*(\d+)\])"),
                                             QRegularExpression::CaseInsensitiveOption);
    return citation;
}

QString ChatCitations::stripped(const QString &text)
{
    return QString(text).remove(pattern());
}
