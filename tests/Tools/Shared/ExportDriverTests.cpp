#include "Tools/Shared/ExportDriver.h"

#include "Platform/Media/ExportSession.h"
#include "Support/ExportFixtures.h"
#include "Support/ProgressLog.h"
#include "Support/TestSandbox.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace {

/// A session that follows a script: it reports the given progress values one poll after another and then
/// ends in `finalStatus`, or waits for a cancellation when `endsOnlyWhenCancelled`.
struct ScriptedSession {
    using Status = ExportStatus;

    std::vector<float> progressSteps;
    Status finalStatus = Status::completed;
    std::optional<QString> errorText;
    bool endsOnlyWhenCancelled = false;

    bool started = false;
    int cancelCalls = 0;
    size_t polls = 0;

    void exportAsynchronously() { started = true; }
    void cancelExport() { ++cancelCalls; }
    float progress() const { return progressSteps.empty() ? 0.0f : progressSteps[std::min(polls, progressSteps.size() - 1)]; }
    bool waitUntilFinished(std::chrono::milliseconds) { return ended(++polls); }
    bool ended(size_t poll) const
    {
        if (endsOnlyWhenCancelled)
            return cancelCalls > 0;
        return poll >= progressSteps.size();
    }
    Status status() const
    {
        if (endsOnlyWhenCancelled && cancelCalls > 0)
            return Status::cancelled;
        return finalStatus;
    }
    std::optional<QString> error() const { return errorText; }
};

const QString sentence = QStringLiteral("Couldn't finish the trimmed video.");

TEST(ExportDriver, ReportsTheSessionsOwnFractionsThenOne)
{
    ScriptedSession session;
    session.progressSteps = {0.0f, 0.4f, 0.3f, 0.9f};
    ProgressLog reports;
    ExportDriver::drive(session, reports.sink(), CancelToken(), sentence);

    ASSERT_TRUE(session.started);
    // The first report comes before the first wait; values are passed on as they are, not forced upwards.
    EXPECT_EQ(reports.values, (QList<double>{0.0, double(0.4f), double(0.3f), double(0.9f), 1.0}));
}

TEST(ExportDriver, AnExportThatEndsAtOnceReportsOnceThenOne)
{
    ScriptedSession session;
    session.progressSteps = {0.25f};
    ProgressLog reports;
    ExportDriver::drive(session, reports.sink(), CancelToken(), sentence);
    EXPECT_EQ(reports.values, (QList<double>{0.25, 1.0}));
}

TEST(ExportDriver, CancellationCancelsTheExportAndThrowsCancelled)
{
    ScriptedSession session;
    session.endsOnlyWhenCancelled = true;
    CancelToken cancel;
    cancel.cancel(); // already cancelled on entry: the export is cancelled at once
    ProgressLog reports;
    EXPECT_THROW(ExportDriver::drive(session, reports.sink(), cancel, sentence), Cancelled);
    EXPECT_GE(session.cancelCalls, 1);
    for (double value : reports.values)
        EXPECT_LT(value, 1.0); // 1.0 belongs to success alone
}

struct FailureCase {
    const char *name;
    ExportStatus status;
    std::optional<QString> error;
};

class ExportDriverFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ExportDriverFailure, BecomesTheProcessorsSentenceWithTheErrorAsDetail)
{
    ScriptedSession session;
    session.progressSteps = {0.5f};
    session.finalStatus = GetParam().status;
    session.errorText = GetParam().error;
    try {
        ExportDriver::drive(session, {}, CancelToken(), sentence);
        FAIL() << "no error";
    } catch (const ToolError &error) {
        EXPECT_EQ(error.userMessage(), sentence);
        EXPECT_EQ(error.detail(), GetParam().error.value_or(QString()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ExportDriverFailure,
    ::testing::Values(FailureCase{"failedWithError", ExportStatus::failed, QStringLiteral("write header: Invalid argument")},
                      FailureCase{"failedWithoutError", ExportStatus::failed, std::nullopt},
                      FailureCase{"notFinal", ExportStatus::exporting, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

class ExportDriverWithSession : public TestSandbox {};

TEST_F(ExportDriverWithSession, DrivesARealExportToOne)
{
    const QString source = path(QStringLiteral("source.mp4"));
    ASSERT_TRUE(ExportFixtures::makeClip(source));
    auto session = ExportSession::create(source, ExportPreset::highestQuality);
    ASSERT_TRUE(session);
    session->setOutputPath(path(QStringLiteral("out.mp4")));
    ProgressLog reports;
    ExportDriver::run(*session, reports.sink(), CancelToken(), sentence);

    ASSERT_GE(reports.values.size(), 2);
    EXPECT_EQ(reports.values.back(), 1.0);
    for (qsizetype i = 0; i + 1 < reports.values.size(); ++i) {
        EXPECT_GE(reports.values[i], 0.0);
        EXPECT_LT(reports.values[i], 1.0);
    }
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("out.mp4"))));
}

TEST_F(ExportDriverWithSession, CancellingARealExportThrowsCancelledAndLeavesNoFile)
{
    ExportFixtures::ClipSpec longer;
    longer.seconds = 8;
    const QString source = path(QStringLiteral("source.mp4"));
    ASSERT_TRUE(ExportFixtures::makeClip(source, longer));
    auto session = ExportSession::create(source, ExportPreset::highestQuality);
    ASSERT_TRUE(session);
    const QString output = path(QStringLiteral("out.mp4"));
    session->setOutputPath(output);
    CancelToken cancel;
    // Cancel from the progress sink once the export has started writing: the same thread hop a runner makes.
    ProgressCallback sink = [&](double value) {
        if (value > 0)
            cancel.cancel();
    };
    EXPECT_THROW(ExportDriver::run(*session, sink, cancel, sentence), Cancelled);
    EXPECT_EQ(session->status(), ExportStatus::cancelled);
    EXPECT_FALSE(QFileInfo::exists(output));
}

TEST_F(ExportDriverWithSession, AFailedRealExportCarriesFfmpegsText)
{
    const QString source = path(QStringLiteral("source.mp4"));
    ASSERT_TRUE(ExportFixtures::makeClip(source));
    auto session = ExportSession::create(source, ExportPreset::passthrough);
    ASSERT_TRUE(session);
    session->setOutputPath(path(QStringLiteral("no-such-folder/out.mp4")));
    try {
        ExportDriver::run(*session, {}, CancelToken(), sentence);
        FAIL() << "no error";
    } catch (const ToolError &error) {
        EXPECT_EQ(error.userMessage(), sentence);
        ASSERT_FALSE(error.detail().isEmpty());
        EXPECT_TRUE(error.detail().contains(QStringLiteral("No such file or directory")))
            << error.detail().toStdString();
    }
}

} // namespace
