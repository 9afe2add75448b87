#pragma once

#include <QByteArray>
#include <QString>

/// The characters of an RTF document: its text with paragraph and line breaks as line feeds and tabs kept;
/// font tables, styles, pictures, fields' instructions and other hidden groups left out. Pure; any thread.
namespace RichText {

/// The largest RTF file read at all.
inline constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

/// The text of `rtf`. Throws Error (stage "read") when the bytes do not start an RTF document; `path` names
/// the file in that error.
QString plainText(const QByteArray &rtf, const QString &path = {});

/// Reads the file at `path` and returns `plainText` of it. Throws Error when it cannot be read.
QString readText(const QString &path);

} // namespace RichText
