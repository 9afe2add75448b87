#include "Engine/ToolError.h"

ToolError::ToolError(QString userMessage, std::optional<QString> detail)
    : m_userMessage(std::move(userMessage)), m_detail(std::move(detail)), m_what(m_userMessage.toStdString())
{
}

QString ToolError::genericMessage()
{
    return QStringLiteral("Something went wrong with this file.");
}

QString ToolError::userMessage(const std::exception_ptr &error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const ToolError &toolError) {
        return toolError.userMessage();
    } catch (...) {
    }
    return genericMessage();
}
