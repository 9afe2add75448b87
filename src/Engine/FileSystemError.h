#pragma once

#include <QString>

#include <stdexcept>

/// A file-system operation failed; carries the operation, the path and the system's own text. Not a
/// `ToolError`: an item that fails with it shows the generic sentence.
class FileSystemError : public std::runtime_error {
public:
    FileSystemError(const QString &operation, const QString &path, const QString &reason)
        : std::runtime_error(QStringLiteral("%1 %2: %3").arg(operation, path, reason).toStdString())
    {
    }
    /// Builds the error from `errno` as it stands now.
    static FileSystemError fromErrno(const QString &operation, const QString &path);
};
