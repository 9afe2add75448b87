#pragma once

#include "Platform/Core/Error.h"

#include <QString>

#include <exception>
#include <optional>

/// The one error tools throw for expected failures. `userMessage` is a whole sentence shown as it stands;
/// the context it inherits (stage, path, operation, detail, the system's error number) keeps the library's or
/// helper program's own text for the log and the failure report, and is never part of what an item shows.
class ToolError : public Error {
public:
    explicit ToolError(QString userMessage, std::optional<QString> detail = std::nullopt);
    /// The sentence, carrying everything `cause` knows (its stage, path, operation, detail and error number).
    ToolError(QString userMessage, const Error &cause);
    /// The sentence, carrying everything an `Error` knows, and of any other exception its `what()` as the detail.
    ToolError(QString userMessage, const std::exception &cause);

    const QString &userMessage() const { return m_userMessage; }

    /// The sentence an item or a result view shows for any error: a ToolError's own sentence, otherwise
    /// "Something went wrong with this file.".
    static QString userMessage(const std::exception_ptr &error);

    static QString genericMessage();

private:
    QString m_userMessage;
};
