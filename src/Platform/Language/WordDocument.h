#pragma once

#include <QString>

/// Plain text in and out of Word (.docx) documents: the characters only, no styles. Any thread.
namespace WordDocument {

/// The most a document's text part may inflate to; larger (or a zip bomb) is refused.
inline constexpr qint64 kMaxDocumentBytes = 64 * 1024 * 1024;
/// The largest .docx file read at all.
inline constexpr qint64 kMaxFileBytes = 256 * 1024 * 1024;

/// The text of the document at `path`: its paragraphs, each ended by a line feed, tabs and line breaks kept.
/// Throws Error (stage "read") with the reason when the file cannot be read or is not a Word document.
QString readText(const QString &path);

/// The bytes of a Word document holding `text` as plain, unstyled paragraphs, one per line. Characters
/// XML cannot carry (control characters other than tab, lone surrogates) are left out.
QByteArray documentBytes(const QString &text);

} // namespace WordDocument
