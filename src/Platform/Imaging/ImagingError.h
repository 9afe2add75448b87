#pragma once

#include <QString>

#include <stdexcept>

/// A failure inside the imaging layer: what was attempted, on which file (may be empty for in-memory work)
/// and the library's own text. Tools catch it and throw their own `ToolError` sentence.
class ImagingError : public std::runtime_error {
public:
    ImagingError(const QString &operation, const QString &path, const QString &reason)
        : std::runtime_error(QStringLiteral("%1 %2: %3").arg(operation, path, reason).toStdString())
    {
    }
};
