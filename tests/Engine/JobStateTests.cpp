/*
 * Pins how a job's state compares, when it counts as finished, and how an exception becomes the
 * two texts a failure carries: a sentence for people and a technical detail. Exceptions are passed
 * as std::exception_ptr, so the same path takes typed errors, plain standard ones and values that
 * are no exception class.
 */
#include "Engine/FileSystemError.h"
#include "Engine/Job.h"
#include "Engine/ToolError.h"

#include <gtest/gtest.h>

namespace {

TEST(JobState, EqualityComparesCaseAndPayload)
{
    EXPECT_EQ(JobState::running(0.5), JobState::running(0.5));
    EXPECT_NE(JobState::running(0.5), JobState::running(0.51));
    EXPECT_NE(JobState::failed(QStringLiteral("a")), JobState::failed(QStringLiteral("b")));
    // Zero progress is still a started job, so pending and running(0) must not compare equal.
    EXPECT_NE(JobState::pending(), JobState::running(0));
    const QUrl url = QUrl::fromLocalFile(QStringLiteral("/r/a.mp4"));
    // The inner parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_NE((FileResult{url, 1}), (FileResult{url, 2}));
    EXPECT_EQ(JobState::done(FileResult{url, 1}), JobState::done(FileResult{url, 1}));
}

TEST(JobState, FinishedOnlyWhenDoneOrFailed)
{
    // Full progress is no end state: running(1.0) stays unfinished until the job becomes done or
    // failed.
    EXPECT_FALSE(JobState::running(1.0).isFinished());
    EXPECT_FALSE(JobState::pending().isFinished());
    EXPECT_TRUE(JobState::failed(QStringLiteral("x")).isFinished());
    EXPECT_TRUE(JobState::done({}).isFinished());
}

TEST(ToolError, MessageForAnyError)
{
    const ToolError error(QStringLiteral("Couldn't finish the trimmed video."), QStringLiteral("Invalid data"));
    EXPECT_EQ(error.detail(), QStringLiteral("Invalid data"));
    EXPECT_EQ(ToolError::userMessage(std::make_exception_ptr(error)),
              QStringLiteral("Couldn't finish the trimmed video."));
    EXPECT_EQ(ToolError::userMessage(std::make_exception_ptr(
                  FileSystemError(QStringLiteral("Moving"), QStringLiteral("/x"), QStringLiteral("denied")))),
              QStringLiteral("Something went wrong with this file."));
    // An int has no what() to read, so only the generic sentence can come back.
    EXPECT_EQ(ToolError::userMessage(std::make_exception_ptr(42)), QStringLiteral("Something went wrong with this file."));
    EXPECT_STREQ(error.what(), "Couldn't finish the trimmed video.");
}

TEST(JobState, FailureKeepsTheSentenceAndTheWholeContext)
{
    const FileSystemError cause(QStringLiteral("write output"), QStringLiteral("/r/a.mp4"), QStringLiteral("No space left"));
    // The wrapper supplies the sentence and its cause the detail, joined as action (path): reason.
    const JobState wrapped = JobState::failure(std::make_exception_ptr(ToolError(QStringLiteral("Couldn't finish."), cause)));
    EXPECT_EQ(wrapped.message(), QStringLiteral("Couldn't finish."));
    EXPECT_EQ(wrapped.detail(), QStringLiteral("write output (/r/a.mp4): No space left"));

    const JobState bare = JobState::failure(std::make_exception_ptr(cause));
    EXPECT_EQ(bare.message(), ToolError::genericMessage());
    EXPECT_EQ(bare.detail(), QStringLiteral("write output (/r/a.mp4): No space left"));

    const JobState plain = JobState::failure(std::make_exception_ptr(std::runtime_error("bad_alloc-ish")));
    EXPECT_EQ(plain.detail(), QStringLiteral("bad_alloc-ish"));
    EXPECT_TRUE(JobState::running(0.5).detail().isEmpty());
}

} // namespace
