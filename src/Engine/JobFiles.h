#pragma once

#include "Engine/Job.h"
#include "Model/FileItem.h"

#include <QString>

/// Naming, replacing and reporting of the files jobs write into their staging folders. Any thread.
namespace JobFiles {

/// The source's display name without its last extension only ("a.b.mp3" gives "a.b"; "clip" stays "clip").
QString stem(const FileItem &source);

/// Removes the file at `path` when there is one (outputs inside a staging folder are replaced).
/// Throws FileSystemError when it cannot be removed.
void removeExisting(const QString &path);

/// The written file as a job output, with its size as the file system reports it (0 when unreadable).
JobOutput outputOf(const QString &path);

} // namespace JobFiles
