#include "Tools/Shared/ExportDriver.h"

#include "Platform/Media/ExportSession.h"
#include "Platform/Media/MediaError.h"
#include "Support/ExportFixtures.h"
#include "Support/ProgressLog.h"
#include "Support/TestSandbox.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

/// A session that follows a script: it reports the given fractions one after another, giving up with
/// `Cancelled` as soon as the token it was handed fires, and then throws `failure` when there is one.
struct ScriptedSession {
    std::vector<double> progressSteps;
    std::exception_ptr failure;

    const CancelToken *token = nullptr;

    void run(const CancelToken &cancel, const std::function<void(double)> &progress)
    {
        token = &cancel;
        for (double step : progressSteps) {
            cancel.throwIfCancelled();
            if (progress)
                progress(step);
        }
        cancel.throwIfCancelled();
        if (failure)
            std::rethrow_exception(failure);
    }
};

const QString sentence = QStringLiteral("Couldn't finish the trimmed video.");

TEST(ExportDriver, PassesTheExportsOwnFractionsOnUnchanged)
{
    ScriptedSession session;
    session.progressSteps = {0.0, 0.4, 0.3, 0.9, 1.0};
    ProgressLog reports;
    const CancelToken cancel;
    ExportDriver::drive(session, reports.sink(), cancel, sentence);

    EXPECT_EQ(session.token, &cancel); // the caller's token itself reaches the export
    // Values are passed on as they are, not forced upwards.
    EXPECT_EQ(reports.values, (QList<double>{0.0, 0.4, 0.3, 0.9, 1.0}));
}

TEST(ExportDriver, CancellingStopsTheExportAtOnceAndThrowsCancelled)
{
    ScriptedSession session;
    session.progressSteps = {0.1, 0.2, 0.3, 1.0};
    CancelToken cancel;
    ProgressLog reports;
    const ProgressCallback sink = reports.sink();
    // Cancelled from the progress report, as a runner's cancel arrives while the export runs.
    EXPECT_THROW(ExportDriver::drive(
                     session,
                     [&](double value) {
                         sink(value);
                         if (value >= 0.2)
                             cancel.cancel();
                     },
                     cancel, sentence),
                 Cancelled);
    EXPECT_EQ(reports.values, (QList<double>{0.1, 0.2}));
}

struct FailureCase {
    const char *name;
    std::exception_ptr failure;
    QString detail;
    QString path;
};

class ExportDriverFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ExportDriverFailure, BecomesTheProcessorsSentenceCarryingTheCause)
{
    ScriptedSession session;
    session.progressSteps = {0.5};
    session.failure = GetParam().failure;
    try {
        ExportDriver::drive(session, {}, CancelToken(), sentence);
        FAIL() << "no error";
    } catch (const ToolError &error) {
        EXPECT_EQ(error.userMessage(), sentence);
        EXPECT_EQ(error.detail(), GetParam().detail);
        EXPECT_EQ(error.path(), GetParam().path);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ExportDriverFailure,
    ::testing::Values(FailureCase{"mediaError",
                                  std::make_exception_ptr(MediaError(MediaError::Stage::write, QStringLiteral("/out/a.mp4"),
                                                                     QStringLiteral("write header"),
                                                                     QStringLiteral("Invalid argument"))),
                                  QStringLiteral("Invalid argument"), QStringLiteral("/out/a.mp4")},
                      FailureCase{"otherException", std::make_exception_ptr(std::runtime_error("bad plan")),
                                  QStringLiteral("bad plan"), QString()}),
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
        EXPECT_EQ(error.path(), path(QStringLiteral("no-such-folder/out.mp4")));
    }
}

} // namespace
