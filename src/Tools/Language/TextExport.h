#pragma once

#include <QByteArray>
#include <QString>

/// Saves a text result. Synchronous; any worker thread.
namespace TextExport {

/// Writes `text` to `path`, replacing it whole or not at all: as a Word document of plain paragraphs (one
/// per line) when `docx` is on, otherwise as UTF-8 text. Throws FileSystemError with the system's reason when
/// the file cannot be written; a failed write leaves no partial file behind.
void write(const QString &text, const QString &path, bool docx);

/// Writes `bytes` to `path`, replacing it whole or not at all. Throws FileSystemError as `write` does.
void writeBytes(const QByteArray &bytes, const QString &path);

} // namespace TextExport
