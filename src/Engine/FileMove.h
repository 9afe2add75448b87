#pragma once

#include <QString>

/// File-system moves that never replace an existing item, even when another process creates the
/// destination name in between. Throw FileSystemError; on failure the source is left where it was.
namespace FileMove {

/// Moves a file or a whole folder to `destination`, across file systems when needed (copy without
/// replacing, then remove the source).
void moveWithoutReplacing(const QString &source, const QString &destination);

/// True when anything (also a dangling link) exists at `path`.
bool existsAt(const QString &path);

} // namespace FileMove
