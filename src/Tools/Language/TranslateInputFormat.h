#pragma once

#include <QString>

#include <optional>

/// The document formats the language tools read, each named by its stored string (also its extension).
enum class TranslateInputFormat { txt, md, rtf, docx, pdf, srt, vtt };

namespace TranslateInputFormats {

QString toString(TranslateInputFormat format);
std::optional<TranslateInputFormat> fromString(const QString &stored);

/// The format of the file at `path` by its extension in any letter case ("text" and "markdown" count as
/// txt and md), or none.
std::optional<TranslateInputFormat> detect(const QString &path);

/// True for the subtitle formats, srt and vtt.
bool isSubtitle(TranslateInputFormat format);

} // namespace TranslateInputFormats
