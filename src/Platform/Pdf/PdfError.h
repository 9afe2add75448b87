#pragma once

#include "Platform/Core/Error.h"

#include <QString>

/// A PDF read, render or write failure, with the file, the operation and the library's own reason, and the
/// system's error number where the system refused a write. Never carries a password.
class PdfError : public Error {
public:
    PdfError(QString path, QString operation, QString reason, int errorNumber = 0);
};

/// The PDF needs a password to open, and none was given or none of those given fits.
class PdfPasswordError : public PdfError {
public:
    PdfPasswordError(QString path, QString operation);
};
