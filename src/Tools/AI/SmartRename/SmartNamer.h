#pragma once

#include "Model/FileItem.h"
#include "Platform/Vision/TextLineReader.h"
#include "Tools/AI/SmartRename/SmartRenameOptions.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>

/// Names a photo or a PDF after its content: the tallest readable line of a photo, the first meaningful
/// line of a PDF (or the tallest line read from its rendered first page). No picture classifier is
/// available here, so a photo without readable text has nothing to be named by. Stateless apart from the
/// text reader each call loads; any worker thread, several at once.
namespace SmartNamer {

/// The most a new file name may take in UTF-8 (the usual file-system limit).
inline constexpr int maxNameBytes = 255;

/// The new file name: the base name, then "." and the source's extension when it has one, shortened at a
/// character boundary so that the whole name fits in `maxNameBytes` bytes of UTF-8. Throws ToolError
/// (see `derivedBaseName`).
QString outputName(const FileItem &file, const SmartRenameOptions &options);

/// `baseName`, then "." and `extension` when it is not empty, with the base name cut at a character
/// boundary (and trimmed) so that the whole name takes at most `maxNameBytes` bytes of UTF-8.
QString fileName(const QString &baseName, const QString &extension);

/// The phrase, cleaned and styled, after the modification date when asked and readable. Throws ToolError:
/// "Smart Rename works on images and PDFs.", "Pellovane couldn't read this image.", "Pellovane couldn't
/// find anything to name this photo by.", "Pellovane couldn't read this PDF.", "This PDF is
/// password-protected. Open it with its password, then try again.", "Pellovane couldn't find text to name
/// this PDF by.", "Pellovane couldn't find a good name for this file.".
QString derivedBaseName(const FileItem &file, const SmartRenameOptions &options);

/// A line of 2 to 80 characters once spaces and tabs are trimmed, with at least one letter.
bool isUsable(const QString &line);
/// The first usable line of `text` (split at every kind of line break, pieces trimmed).
std::optional<QString> firstMeaningfulLine(const QString &text);
/// The usable line with the greatest height; the earlier on a tie. Its text as read.
std::optional<QString> prominentLine(const QList<TextLine> &lines);
/// Characters a name cannot hold become spaces; at most 10 words, joined by single spaces, trimmed of
/// " .,-_;:" and cut to 64 characters.
QString sanitize(const QString &phrase);
/// Title Case (each word's first letter upper-cased) or lowercase-with-dashes.
QString style(const QString &text, SmartNameStyle style);
/// "yyyy-MM-dd" in the system's time zone.
QString dateString(const QDateTime &date);

} // namespace SmartNamer
