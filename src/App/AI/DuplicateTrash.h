#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

/// The checks before a duplicate goes to the Trash, the one step that changes the user's own files.
namespace DuplicateTrash {

/// One duplicate as the analysis saw it, and the keeper of its group.
struct Candidate {
    QString path;
    qint64 analysedSize = 0;
    QDateTime analysedModified;
    QString keeperPath;
};

/// Why `candidate` must stay, or none when it may go: it must still exist with the size and modification
/// time the analysis saw, and it must not be the same file as its keeper (the same path once links are
/// resolved, or the same device and inode, as a hard link is). Reads the file system; any thread.
std::optional<QString> reasonToKeep(const Candidate &candidate);

} // namespace DuplicateTrash
