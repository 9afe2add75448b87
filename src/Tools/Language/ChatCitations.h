#pragma once

#include <QRegularExpression>
#include <QString>

/// The page citations of chat answers: "[p.3]", "[p. 3]", "[p 3]", "[p3]", "[P.12]". Any thread.
namespace ChatCitations {

/// The citation pattern, any letter case, the page number captured; compiled once.
const QRegularExpression &pattern();

/// `text` with every citation removed.
QString stripped(const QString &text);

} // namespace ChatCitations
