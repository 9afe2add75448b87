#pragma once

#include <QString>

/// File-system moves that never replace an existing item, even when another process creates the
/// destination name in between. Throw FileSystemError (NameTaken when something exists at the destination);
/// on failure the source is left where it was and nothing is left at the destination.
/// Blocking (a move across file systems copies every byte): call them on a worker thread.
namespace FileMove {

/// Renames `from` to `to` unless something exists at `to`: 0, or -1 with `errno` set (EXDEV when the two
/// lie on different file systems, EEXIST when `to` is taken, EINVAL or ENOSYS where the file system cannot
/// refuse to replace). Tests stand in a function of their own to play another file system.
using Rename = int (*)(const char *from, const char *to);

/// The system's rename that refuses to replace (renameat2 with RENAME_NOREPLACE).
int renameWithoutReplacing(const char *from, const char *to);

/// Moves a file or a whole folder to `destination`: a rename where `rename` can do it, else a copy. A copy
/// is made under a hidden name beside `destination` and renamed into place only once complete, so the
/// destination appears whole or not at all; then the source is removed.
void moveWithoutReplacing(const QString &source, const QString &destination, Rename rename = &renameWithoutReplacing);

/// True when anything (also a dangling link) exists at `path`.
bool existsAt(const QString &path);

} // namespace FileMove
