#include "Tools/Language/IntelligenceError.h"

#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Core/Error.h"
#include "Platform/Language/LanguageModelError.h"

namespace {

QString descriptionOf(const std::exception &error)
{
    if (const auto *ours = dynamic_cast<const Error *>(&error); ours && !ours->detail().isEmpty())
        return ours->detail();
    return QString::fromUtf8(error.what());
}

std::exception_ptr tooMuchText()
{
    return std::make_exception_ptr(
        ToolError(QStringLiteral("This is a lot of text for one pass — try a shorter document.")));
}

std::exception_ptr unfinished(const QString &description)
{
    return std::make_exception_ptr(ToolError(QStringLiteral("The local language model couldn't finish this."), description));
}

/// Our model says which step failed, so its words are never guessed at: only a request that does not fit the
/// context is too much text; a model that cannot be loaded, a context that cannot be made, a failed evaluation
/// or an unreadable answer cannot be fixed by a shorter document.
std::exception_ptr toolErrorFor(const LanguageModelError &error)
{
    if (error.languageStage() == LanguageModelError::Stage::context)
        return tooMuchText();
    return unfinished(descriptionOf(error));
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
    } catch (const LanguageModelError &model) {
        return toolErrorFor(model);
    } catch (const std::exception &other) {
        // Not a failure of the model (a fault of ours, memory running out): a shorter document would not help.
        return unfinished(descriptionOf(other));
    } catch (...) {
        return unfinished(Error::describe(error));
    }
}

void IntelligenceError::rethrowMapped()
{
    std::rethrow_exception(map(std::current_exception()));
}
