#pragma once

#include "Platform/Core/Error.h"

/// A file-system operation failed; carries the operation, the path, the system's own text and, where the system
/// gave one, its error number. Not a `ToolError`: an item that fails with it shows the generic sentence, unless
/// it is the system refusing to write into the results (see `OutputPolicy::savingFailure`).
class FileSystemError : public Error {
public:
    FileSystemError(const QString &operation, const QString &path, const QString &reason, int code = 0)
        : Error(QString(), path, operation, reason, code)
    {
    }
    /// Builds the error from `errno` as it stands now.
    static FileSystemError fromErrno(const QString &operation, const QString &path);

    /// The system's error number (`errno`) behind the failure, or 0 when there was none.
    int code() const { return errorNumber(); }
};

/// Something already exists under the name an item was to be created or moved to; nothing was changed.
class NameTaken : public FileSystemError {
public:
    using FileSystemError::FileSystemError;
};
