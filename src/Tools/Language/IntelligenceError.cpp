#include "Tools/Language/IntelligenceError.h"

#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Core/Error.h"

#include <QStringList>

namespace {

QString descriptionOf(const std::exception &error)
{
    if (const auto *ours = dynamic_cast<const Error *>(&error); ours && !ours->detail().isEmpty())
        return ours->detail();
    return QString::fromUtf8(error.what());
}

bool mentionsAny(const QString &lowered, const QStringList &words)
{
    for (const QString &word : words) {
        if (lowered.contains(word))
            return true;
    }
    return false;
}

std::exception_ptr toolErrorFor(const QString &description)
{
    const QString lowered = description.toLower();
    if (mentionsAny(lowered, {QStringLiteral("guardrail"), QStringLiteral("safety"), QStringLiteral("unsafe")}))
        return std::make_exception_ptr(ToolError(QStringLiteral(
            "The local language model skipped part of this content. Try a different file, or a shorter section.")));
    if (mentionsAny(lowered, {QStringLiteral("context"), QStringLiteral("too large"), QStringLiteral("exceed")}))
        return std::make_exception_ptr(
            ToolError(QStringLiteral("This is a lot of text for one pass — try a shorter document.")));
    return std::make_exception_ptr(ToolError(QStringLiteral("The local language model couldn't finish this."), description));
}

} // namespace

std::exception_ptr IntelligenceError::map(const std::exception_ptr &error)
{
    if (!error)
        return error;
    try {
        std::rethrow_exception(error);
    } catch (const Cancelled &) {
        return error;
    } catch (const ToolError &) {
        return error;
    } catch (const std::exception &other) {
        return toolErrorFor(descriptionOf(other));
    } catch (...) {
        // Not an exception type of ours or the library's: there is no text to go by.
        return toolErrorFor(Error::describe(error));
    }
}

void IntelligenceError::rethrowMapped()
{
    std::rethrow_exception(map(std::current_exception()));
}
