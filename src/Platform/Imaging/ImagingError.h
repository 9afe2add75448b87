#pragma once

#include "Platform/Core/Error.h"

/// A failure inside the imaging layer: what was attempted, on which file (may be empty for in-memory work)
/// and the library's own text, with the system's error number where the system refused a write. Tools
/// catch it and throw their own `ToolError` sentence.
class ImagingError : public Error {
public:
    ImagingError(const QString &operation, const QString &path, const QString &reason, int errorNumber = 0)
        : Error(QString(), path, operation, reason, errorNumber)
    {
    }
};
