/*
 * Pairs a sentence for the user with the technical context of a failure, and picks the sentence to
 * show for a caught exception.
 */
#include "Engine/ToolError.h"

ToolError::ToolError(QString userMessage, std::optional<QString> detail)
    : Error(QString(), QString(), QString(), detail.value_or(QString()), userMessage.toStdString()),
      m_userMessage(std::move(userMessage))
{
}

namespace {

Error contextOf(const std::exception &cause)
{
    // Keeps the path and error number even when the static type hides an Error.
    if (const auto *known = dynamic_cast<const Error *>(&cause))
        return *known;
    return Error(QString(), QString(), QString(), QString::fromUtf8(cause.what()));
}

} // namespace

// The base is initialised first, so it reads userMessage before the move takes the text away.
ToolError::ToolError(QString userMessage, const Error &cause)
    : Error(cause.stage(), cause.path(), cause.operation(), cause.detail(), userMessage.toStdString(),
            cause.errorNumber()),
      m_userMessage(std::move(userMessage))
{
}

ToolError::ToolError(QString userMessage, const std::exception &cause)
    : ToolError(std::move(userMessage), contextOf(cause))
{
}

QString ToolError::genericMessage()
{
    return QStringLiteral("Something went wrong with this file.");
}

QString ToolError::userMessage(const std::exception_ptr &error)
{
    try {
        // A null pointer throws nothing and ends at the generic sentence, as does any exception
        // other than a ToolError.
        if (error)
            std::rethrow_exception(error);
    } catch (const ToolError &toolError) {
        return toolError.userMessage();
    } catch (...) {
    }
    return genericMessage();
}
