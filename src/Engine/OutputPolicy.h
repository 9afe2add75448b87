#pragma once

#include "Engine/FileMove.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <exception>
#include <functional>
#include <utility>

class FileSystemError;

/// Where finished outputs go and how they are named, and the staging folders jobs write into. The application
/// owns one policy (its results root) and hands a copy to each runner; tests give theirs a folder of their
/// own. A plain immutable value: any thread. Nothing here ever replaces an existing file.
///
/// A staging folder lies hidden in the results root, on the same file system as the dated folders, so that
/// filing an output is a rename. Where that still crosses file systems (a dated folder that is a mount point
/// of its own) the output is copied, which is why `finalize` belongs on a worker thread.
class OutputPolicy {
public:
    /// "Pellovane" in the user's Downloads folder (in the home folder when the desktop names none).
    static QString defaultResultsRoot();

    /// A policy that files outputs under the absolute folder `resultsRoot` (an empty one means the default),
    /// moving them with `rename` first (tests play another file system with their own). Creates nothing.
    explicit OutputPolicy(QString resultsRoot = defaultResultsRoot(),
                          FileMove::Rename rename = &FileMove::renameWithoutReplacing);

    /// The results root. Creates nothing.
    QUrl baseDirectory() const;
    /// The results folder of the local calendar day of `date` ("yyyy-MM-dd", ASCII digits). Creates nothing.
    QUrl datedDirectory(const QDateTime &date) const;
    /// Moves a staged output (file or folder) into the dated folder of `date` under a unique name and returns
    /// where it went. Never replaces anything, also across file systems, where the output is copied and
    /// appears whole or not at all; a name that another writer takes meanwhile makes it go on to the next
    /// number. Throws ToolError "Pellovane couldn't save into <results folder>: <why>." when the results
    /// folder is full, read-only or a file, FileSystemError for any other failure; either way it leaves the
    /// output where it was. Blocking: call it on a worker thread.
    QUrl finalize(const QUrl &output, const QDateTime &date) const;

    /// Makes a new output named `name` and files it as `finalize` does: `write` makes the file at the path it
    /// is given (in a staging folder of its own), which then goes into the dated folder of `date` under a free
    /// name, never over anything, and that location is returned. Throws as `finalize` does; a failure of
    /// `write` goes through `savingFailure`, so a write the system refused (the disk is full, …) gets the same
    /// sentence. Whatever the failure, nothing is left behind. Blocking.
    QUrl save(const QString &name, const QDateTime &date, const std::function<void(const QString &path)> &write) const;

    /// A failure of work that wrote into `folder` (a staging folder of this policy's, or a job's folder in
    /// one) as the user is to read it. Where it is the system refusing a write there for want of room or of
    /// the right to write (an Error of ours carrying ENOSPC, EDQUOT, EROFS, EACCES or EPERM about a file in
    /// that folder, whatever sentence a tool gave it), the ToolError that filing gives for the same refusal
    /// ("Pellovane couldn't save into … : the disk is full."), keeping the error's own context for the log;
    /// any other failure as it is. Any thread.
    std::exception_ptr savingFailure(const std::exception_ptr &error, const QUrl &folder) const;

    /// A location in `folder` where nothing exists yet: `name`, else "stem 2.ext", "stem 3.ext", ….
    static QUrl uniqueDestination(const QUrl &folder, const QString &name);
    /// A new, empty staging folder private to the user, hidden in the results root (".Pellovane-staging-" and
    /// a unique id), which is made when missing. Throws as `finalize` does.
    QUrl makeStagingDirectory() const;
    /// Removes a staging folder with everything in it; ignores every error. Blocking: a folder of staged
    /// outputs may hold many files.
    static void cleanUpStaging(const QUrl &stagingDirectory);
    /// Removes the staging folders in the results root that nothing has touched since `before`: what a
    /// process that ended abruptly left behind (a running batch creates a folder in its staging folder for
    /// every job it starts). Ignores every error. Blocking: call it on a worker thread.
    void removeAbandonedStaging(const QDateTime &before) const;

    bool operator==(const OutputPolicy &) const = default;

private:
    /// The first name from the `from`th on ("name" is the first, "stem 2.ext" the second, …) under which nothing
    /// exists in `folder`: its path and its number.
    static std::pair<QString, int> freeName(const QString &folder, const QString &name, int from);
    /// Throws the sentence for a results folder the system refused to write into, or `error` itself.
    [[noreturn]] void throwSavingFailure(const FileSystemError &error) const;
    /// "Pellovane couldn't save into <results folder>: <why>."
    QString savingSentence(const QString &why) const;

    QString m_resultsRoot;
    FileMove::Rename m_rename;
};
