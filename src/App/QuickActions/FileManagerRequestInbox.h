#pragma once

#include "App/QuickActions/FileManagerRequest.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

/// The folder where `pellovane --request` leaves requests for the running application: one "<id>.json" file
/// per request, written whole as "<id>.json.tmp" and then renamed. Reading a request deletes its file, so each
/// is handled once by whichever of the launch, an activation or a wake-up message reads it first; an id read
/// once is never handed out again in this run, also when its file could not be deleted.
///
/// Only a folder that is really a directory, owned by this user and private to them (mode 0700) is read.
/// Only names of the form "<UUID>.json" are touched; a symbolic link or anything but a regular file there is
/// deleted unread, and so is a file over `FileManagerRequest::maxFileBytes`. Failures are logged, never
/// shown. GUI thread; it keeps only the ids it handed out.
class FileManagerRequestInbox {
public:
    /// "$XDG_DATA_HOME/Pellovane/Requests".
    static QString defaultFolder();
    /// Whether `folder` is a directory (not a link) owned by this user with mode 0700.
    static bool isPrivateFolder(const QString &folder);

    explicit FileManagerRequestInbox(QString folder = defaultFolder());

    const QString &folder() const { return m_folder; }

    /// The request `id` names, its file deleted; nothing when `id` is not a UUID (nothing is touched), the
    /// folder is not private, or the file is missing, unreadable or not a request.
    std::optional<FileManagerRequest> take(const QString &id);
    /// Every waiting request, oldest first (by birth time where the file system keeps it, else by
    /// modification time), each file deleted; files that are not requests are deleted and skipped.
    QList<FileManagerRequest> drainPending();

private:
    std::optional<FileManagerRequest> readAndDelete(const QString &id);

    QString m_folder;
    QSet<QString> m_handled;
};

/// The sending side of the inbox: what `pellovane --request` does before it wakes the application. GUI or
/// main thread.
namespace FileManagerRequestWriter {

/// Writes `request` into `folder` (made private to the user when missing) under a new id and returns that
/// id; nothing, with the reason logged, when the folder is not private or the file cannot be written.
std::optional<QString> write(const QString &folder, const FileManagerRequest &request);

} // namespace FileManagerRequestWriter
