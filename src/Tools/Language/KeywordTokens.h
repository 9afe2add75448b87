#pragma once

#include <QString>
#include <QStringList>

/// The words of a text for keyword matching. Pure; any thread.
namespace KeywordTokens {

/// `text` lower-cased and cut at every user-perceived character that is neither a letter nor a number, keeping
/// the pieces of at least three characters, repetitions included, in text order.
QStringList words(const QString &text);

} // namespace KeywordTokens
