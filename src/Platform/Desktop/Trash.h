#pragma once

#include <QString>

#include <functional>

namespace pv {

/// The user's home Trash: "Trash" in the data folder ($XDG_DATA_HOME, else ~/.local/share), holding the moved
/// items in "files" and a record of where each came from in "info".
QString homeTrashFolder();

/// Moves the item at `path` to the user's Trash and says whether it went there: into the home Trash, which is
/// made first when missing, or into the Trash of the item's own volume. Any other outcome is a failure, and an
/// item that was moved anywhere else is put back where it was. Blocking: call it on a worker.
bool moveToTrash(const QString &path);

/// How an item is handed to the desktop's Trash: true when it moved, with where it went in `inTrash`.
using TrashMove = std::function<bool(const QString &path, QString *inTrash)>;
/// `moveToTrash` handing the item to `move` instead of `QFile::moveToTrash` (tests).
bool moveToTrash(const QString &path, const TrashMove &move);

} // namespace pv
