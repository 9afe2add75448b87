#pragma once

#include "Platform/Core/Error.h"

#include <QString>

/// A photo in which nothing stands out to cut out: no part of the foreground covers at least 1 % of it.
/// Not a ToolError: the tool's screen shows its own no-subject state for it, and a batch shows the generic
/// failure. `what()` is the sentence.
class NoSubjectError : public Error {
public:
    NoSubjectError();

    /// "Pellovane couldn't find a clear subject to cut out."
    static QString sentence();
};
