#pragma once

#include "Platform/Core/Error.h"

/// A file-system operation failed; carries the operation, the path and the system's own text. Not a
/// `ToolError`: an item that fails with it shows the generic sentence.
class FileSystemError : public Error {
public:
    FileSystemError(const QString &operation, const QString &path, const QString &reason)
        : Error(QString(), path, operation, reason)
    {
    }
    /// Builds the error from `errno` as it stands now.
    static FileSystemError fromErrno(const QString &operation, const QString &path);
};
