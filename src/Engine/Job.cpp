/*
 * Reads a job state's payload by asking the variant for one alternative, so a call in another
 * state gives an empty value instead of throwing.
 */
#include "Engine/Job.h"

#include "Engine/ToolError.h"

double JobState::progress() const
{
    if (const auto *running = std::get_if<Running>(&m_value))
        return running->fraction;
    // A done item also gives 0, so JobRunner::overallProgress counts finished items as 1 itself.
    return 0;
}

std::optional<FileResult> JobState::result() const
{
    if (const auto *done = std::get_if<Done>(&m_value))
        return done->result;
    return std::nullopt;
}

QString JobState::message() const
{
    if (const auto *failed = std::get_if<Failed>(&m_value))
        return failed->message;
    return {};
}

QString JobState::detail() const
{
    if (const auto *failed = std::get_if<Failed>(&m_value))
        return failed->detail;
    return {};
}

JobState JobState::failure(const std::exception_ptr &error)
{
    return failed(ToolError::userMessage(error), Error::describe(error));
}
