#pragma once

#include "Tools/Speech/Caption.h"

#include <QList>
#include <QString>

/// The readable plain-text layout of a transcript. Pure; any thread.
namespace TranscriptWriter {

/// The characters that end a sentence: . ! ? … 。 ！ ？
const QString &sentenceEnders();

/// A paragraph closes after a caption that ends a sentence once it holds at least this many user-perceived
/// characters (joining spaces included).
inline constexpr int paragraphLength = 240;

/// Each caption on one line (its lines joined by single spaces, trimmed; blank ones dropped), the lines run
/// together into paragraphs separated by one blank line, the text ending with one line feed. The empty
/// string when no caption has text.
QString plainText(const QList<Caption> &captions);

} // namespace TranscriptWriter
