#pragma once

#include "Tools/Language/TranslatableDocument.h"

#include <QString>
#include <QStringList>

#include <optional>

/// Reading documents into text segments, and the sentence-first splitter the language tools share.
/// Synchronous and stateless; any worker thread.
namespace DocumentTranslator {

/// The document at `path` by its extension: plain text (UTF-8, else the detected encoding), Markdown as
/// text, the characters of RTF and Word documents, the text layer of a PDF's pages, or a subtitle file's
/// cues. Throws ToolError for every expected failure: an unknown extension, an unreadable file, a locked
/// PDF, a subtitle file without cues, a document without text.
TranslatableDocument parse(const QString &path);

/// `text` whole when it has at most `maxLength` user-perceived characters; otherwise its sentences, trimmed,
/// packed greedily with single spaces into pieces of at most `maxLength`, a longer sentence cut at spaces
/// and, for a word longer than the maximum, into pieces of exactly `maxLength` characters.
QStringList splitLong(const QString &text, int maxLength);

/// The paragraphs of `text`: blocks between blank lines, each block's lines trimmed of spaces and tabs and
/// joined with single spaces, empty ones dropped, each split with `splitLong` at 600 characters.
QStringList paragraphs(const QString &text);

/// The cues of a SubRip or WebVTT text, in file order; blocks without a readable timing line are skipped.
QList<SubtitleCue> parseSubtitles(const QString &text);

/// A subtitle time ("00:01:02,500", "01:02.500", settings after a space ignored) in seconds, or none.
std::optional<double> parseTimestamp(const QString &text);

} // namespace DocumentTranslator
