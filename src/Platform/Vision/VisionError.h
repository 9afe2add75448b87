#pragma once

#include "Platform/Core/Error.h"

#include <QString>

/// A text recognition failure, with the operation and the recogniser's own reason.
class VisionError : public Error {
public:
    VisionError(const QString &operation, const QString &reason) : Error(QString(), QString(), operation, reason) {}
};
