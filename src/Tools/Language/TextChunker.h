#pragma once

#include <QString>
#include <QStringList>

/// Cuts long text into chunks that each fit one request to the language model. Pure; any thread.
namespace TextChunker {

/// The paragraphs of `text` (parts between blank lines, trimmed, empty ones dropped; a paragraph longer than
/// `maxChars` cut by `DocumentTranslator::splitLong`) packed greedily into chunks of at most `maxChars`
/// user-perceived characters, neighbours inside a chunk separated by one blank line. Text without any
/// paragraph gives its trimmed self, or no chunk when that is empty.
QStringList chunks(const QString &text, int maxChars);

} // namespace TextChunker
