#pragma once

#include "Tools/Language/TranslatableDocument.h"
#include "Tools/Language/TranslateOptions.h"

#include <QString>
#include <QStringList>

#include <optional>

/// Reading documents into text segments, writing their translations back, and the sentence-first splitter the
/// language tools share. Synchronous and stateless; any worker thread.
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

/// The translation's file name: the source's name without its extension, " (<language>)", and "srt" or "vtt"
/// for a subtitle input, else the extension of `options.textOutput` ("Notes (French).docx").
QString outputName(const QString &sourcePath, TranslateInputFormat input, const TranslateOptions &options);

/// Writes `translated` (one string per segment of `document`, in order) to `path`, replacing it whole or not
/// at all: subtitle inputs as the same subtitle format with the cues' times, text documents as the strings
/// separated by blank lines, as plain UTF-8 or a Word document. Throws ToolError "This document couldn't be
/// translated." when the counts differ (nothing is written), "Pellovane couldn't write the Word document."
/// with the reason, and FileSystemError when a text or subtitle file cannot be written.
void write(const TranslatableDocument &document, const QStringList &translated, const QString &path,
           const TranslateOptions &options);

} // namespace DocumentTranslator
