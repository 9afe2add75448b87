#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>

/// Where finished outputs go and how they are named, and the temporary staging folders jobs write into.
/// Nothing here ever replaces an existing file. Every function may be called from any thread.
namespace OutputPolicy {

/// Replaces the results root ("Pellovane" in Downloads) with a folder as it is; for tests and tools that
/// save elsewhere. Nothing in the application sets it.
void setBaseDirectoryOverride(const std::optional<QString> &folder);
std::optional<QString> baseDirectoryOverride();

/// The results root. Creates nothing.
QUrl baseDirectory();
/// The results folder of the local calendar day of `date` ("yyyy-MM-dd", ASCII digits). Creates nothing.
QUrl datedDirectory(const QDateTime &date);
/// A location in `folder` where nothing exists yet: `name`, else "stem 2.ext", "stem 3.ext", ….
QUrl uniqueDestination(const QUrl &folder, const QString &name);
/// A new, empty staging folder private to the user. Throws FileSystemError.
QUrl makeStagingDirectory();
/// Moves a staged output (file or folder) into the dated folder of `date` under a unique name and returns
/// where it went. Never replaces anything, also across file systems. Throws FileSystemError and then
/// leaves the output where it was.
QUrl finalize(const QUrl &output, const QDateTime &date);
/// Removes a staging folder with everything in it; ignores every error.
void cleanUpStaging(const QUrl &stagingDirectory);

} // namespace OutputPolicy
