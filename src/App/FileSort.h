#pragma once

#include "Model/FileItem.h"

#include <QList>
#include <QString>

#include <optional>

/// The orders the input list can be sorted in: by name ascending (as a file manager sorts names: case
/// ignored, digit runs by value), by size largest first, by length longest first (unknown lengths count 0).
enum class FileSort { name, size, length };

namespace FileSorts {

/// Every order, in menu order.
const QList<FileSort> &allCases();
/// "Name", "Size", "Length": the raw value and the menu title.
QString toString(FileSort sort);
/// The order whose raw value is exactly `rawValue` (case counts), or nothing.
std::optional<FileSort> fromString(const QString &rawValue);

/// `files` sorted stably by `sort`: equal files keep their relative order. Pure; GUI thread for `name`
/// (it compares with the user's locale).
QList<FileItem> sorted(QList<FileItem> files, FileSort sort);

} // namespace FileSorts
