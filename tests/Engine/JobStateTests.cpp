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
    EXPECT_NE(JobState::pending(), JobState::running(0));
    const QUrl url = QUrl::fromLocalFile(QStringLiteral("/r/a.mp4"));
    EXPECT_NE((FileResult{url, 1}), (FileResult{url, 2}));
    EXPECT_EQ(JobState::done(FileResult{url, 1}), JobState::done(FileResult{url, 1}));
}

TEST(JobState, FinishedOnlyWhenDoneOrFailed)
{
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
    EXPECT_EQ(ToolError::userMessage(std::make_exception_ptr(42)), QStringLiteral("Something went wrong with this file."));
    EXPECT_STREQ(error.what(), "Couldn't finish the trimmed video.");
}

} // namespace
