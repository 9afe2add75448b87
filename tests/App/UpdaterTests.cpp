/*
 * Runs the updater against an HTTPS server on this machine and checks what it asks for, what it
 * announces and when it stays quiet. The fixture owns the settings, the server and a clock that
 * the tests move by hand; each updater is built from these, and the time of the last check and the
 * version already offered pass from one to the next through the settings. An updater must be
 * started before it answers a check. The daily check speaks only of a new version, while a check
 * the user asked for always gets an answer.
 */
#include "App/Settings.h"
#include "App/Updater.h"

#include "Support/LoopbackHttpsServer.h"
#include "Support/LoopbackUpdater.h"
#include "Support/TestSandbox.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <memory>
#include <optional>

namespace {

using Outcome = UpdateCheckResult::Outcome;

// The page expected when the feed names one that the updater accepts, so it is passed on
// unchanged.
const QUrl kAllowedPage(QStringLiteral("https://download.pellovane.app/0.2.0"));

class UpdaterTest : public TestSandbox {
protected:
    // The sandbox comes first because the settings file and the server both need its folder.
    void SetUp() override
    {
        TestSandbox::SetUp();
        settings = std::make_unique<Settings>(path(QStringLiteral("settings.ini")));
        server.emplace(root());
        ASSERT_TRUE(server->isReady());
    }
    // Takes things down in the reverse order, so the server and the settings are gone before the
    // folder they use.
    void TearDown() override
    {
        server.reset();
        settings.reset();
        TestSandbox::TearDown();
    }

    // Without options of its own, a test gets the loopback ones, built anew on each call, so a
    // change to the clock reaches the updaters made after it.
    std::unique_ptr<Updater> makeUpdater(std::optional<Updater::Options> options = std::nullopt)
    {
        return std::make_unique<Updater>(*settings, options ? *options : loopbackUpdaterOptions(*server, clock));
    }
    /// Waits until the check that `updater` runs has ended.
    static void waitForCheck(const Updater &updater)
    {
        // Waits up to 15 seconds. canCheckForUpdates() is also false before start(), so the
        // updater must have been started, or this waits in vain.
        EXPECT_TRUE(QTest::qWaitFor([&updater] { return updater.canCheckForUpdates(); }, 15000));
    }
    /// What one asked-for check of `updater` announced.
    static std::optional<UpdateCheckResult> ask(Updater &updater)
    {
        // The spy has to exist before the check begins, or an early answer would be missed.
        QSignalSpy announced(&updater, &Updater::announced);
        updater.checkForUpdates();
        waitForCheck(updater);
        // One question may bring one answer at most. None at all is returned as an empty optional,
        // so that the caller can tell silence from a failed check.
        EXPECT_LE(announced.size(), 1);
        if (announced.isEmpty())
            return std::nullopt;
        return announced.first().first().value<UpdateCheckResult>();
    }
    /// What a daily check, the first of this run, announced.
    std::optional<UpdateCheckResult> daily(Updater &updater)
    {
        QSignalSpy announced(&updater, &Updater::announced);
        // start() checks only when one is due by the clock and the stored last check; otherwise
        // nothing is announced and the result is empty.
        updater.start();
        waitForCheck(updater);
        if (announced.isEmpty())
            return std::nullopt;
        return announced.first().first().value<UpdateCheckResult>();
    }

    std::unique_ptr<Settings> settings;
    std::optional<LoopbackHttpsServer> server;
    // A fixed time in UTC, so neither the real date nor the local time zone affects whether a
    // check is due.
    QDateTime clock = QDateTime(QDate(2025, 3, 1), QTime(9, 0), Qt::UTC);
};

struct FeedCase {
    const char *name;
    // The HTTP status the feed is served with; a redirect row replaces it with 302.
    int status;
    QByteArray body;
    /// A redirect to the same server under another host name, which the updater may not reach.
    bool redirectOffHost;
    // From here on, what a check that the user asked for must answer.
    Outcome outcome;
    QString headline;
    // Empty for every outcome other than an available version.
    QUrl page;
};

class UpdaterFeedTable : public UpdaterTest, public ::testing::WithParamInterface<FeedCase> {
protected:
    void serveFeed()
    {
        const FeedCase &row = GetParam();
        LoopbackHttpsServer::Response response{row.status, row.body, {}, -1};
        if (row.redirectOffHost) {
            // The target holds a valid feed with a newer version. An updater that followed the
            // redirect would therefore report an update, and the row, which expects a failure,
            // would catch it.
            response = {302, {}, server->url(QStringLiteral("/moved.json"), QStringLiteral("localhost")).toEncoded(), -1};
            server->serve(QStringLiteral("/moved.json"), {200, feedBody(QStringLiteral("0.2.0")), {}, -1});
        }
        server->serve(QStringLiteral("/feed.json"), response);
    }
};

TEST_P(UpdaterFeedTable, TheMenuCommandAlwaysAnswers)
{
    serveFeed();
    const std::unique_ptr<Updater> updater = makeUpdater();
    QSignalSpy enabled(updater.get(), &Updater::canCheckForUpdatesChanged);
    updater->start(); // the daily check runs first and ends
    EXPECT_FALSE(updater->canCheckForUpdates()); // the menu item is disabled meanwhile
    waitForCheck(*updater);
    EXPECT_EQ(enabled.size(), 3); // started, checking, done
    // The daily check has just run and may already have offered this version. The user's own
    // question must still be answered in full.
    const std::optional<UpdateCheckResult> answer = ask(*updater);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->outcome, GetParam().outcome) << answer->detail.toStdString();
    EXPECT_EQ(answer->headline(), GetParam().headline);
    EXPECT_EQ(answer->page, GetParam().page);
    if (answer->outcome == Outcome::available) {
        EXPECT_EQ(answer->notes, QStringLiteral("Faster exports.\n<b>Not bold</b>")); // plain text, as sent
    }
    // The outcome alone could hide a request that was made and then thrown away, so the server's
    // log is checked too.
    EXPECT_FALSE(server->requests().contains(QStringLiteral("/moved.json")));
}

TEST_P(UpdaterFeedTable, TheDailyCheckSpeaksOnlyOfANewVersion)
{
    serveFeed();
    const std::unique_ptr<Updater> updater = makeUpdater();
    const std::optional<UpdateCheckResult> offered = daily(*updater);
    // Exactly one request in every row, so a failed or unreadable feed is not tried again at once.
    EXPECT_EQ(server->requests().count(QStringLiteral("/feed.json")), 1);
    // Being up to date and failing are both kept silent here, although the same feed gets an
    // answer when the user asks.
    if (GetParam().outcome != Outcome::available) {
        EXPECT_FALSE(offered);
        return;
    }
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->headline(), GetParam().headline);
    EXPECT_EQ(offered->page, GetParam().page);
}

// Shown in place of the feed's page when that lies on another host or does not use HTTPS. The new
// version is still offered.
const QUrl kFixedPage(QStringLiteral("https://pellovane.app/download"));
// One headline for all failures; the cause is left to the result's detail.
const QString kCouldNot = QStringLiteral("Pellovane couldn't check for updates.");

// The running version is 0.1.0. Versions compare number by number: 0.10 is newer, since 10 is
// greater than 1, and 0.0.9 is older. The oversized row is a valid feed followed by 65,536 spaces,
// which JSON allows, so only its size can be the reason for refusing it.
INSTANTIATE_TEST_SUITE_P(
    Feeds, UpdaterFeedTable,
    ::testing::Values(
        FeedCase{"NewerWithAllowedPage", 200, feedBody(QStringLiteral("0.2.0")), false, Outcome::available,
                 QStringLiteral("Pellovane 0.2.0 is available"), kAllowedPage},
        FeedCase{"SameVersion", 200, feedBody(QStringLiteral("0.1.0")), false, Outcome::upToDate,
                 QStringLiteral("Pellovane 0.1.0 is up to date."), {}},
        FeedCase{"Older", 200, feedBody(QStringLiteral("0.0.9")), false, Outcome::upToDate,
                 QStringLiteral("Pellovane 0.1.0 is up to date."), {}},
        FeedCase{"PageOffHost", 200, feedBody(QStringLiteral("0.2.0"), QStringLiteral("https://example.com/0.2.0")),
                 false, Outcome::available, QStringLiteral("Pellovane 0.2.0 is available"), kFixedPage},
        FeedCase{"PageOverHttp", 200, feedBody(QStringLiteral("0.10"), QStringLiteral("http://pellovane.app/0.10")),
                 false, Outcome::available, QStringLiteral("Pellovane 0.10 is available"), kFixedPage},
        FeedCase{"OffHostRedirect", 200, {}, true, Outcome::failed, kCouldNot, {}},
        FeedCase{"LargerThan64KiB", 200, feedBody(QStringLiteral("0.2.0")) + QByteArray(64 * 1024, ' '), false,
                 Outcome::failed, kCouldNot, {}},
        FeedCase{"NotJson", 200, "<html>version 0.2.0</html>", false, Outcome::failed, kCouldNot, {}},
        FeedCase{"NotAVersion", 200, R"({"version": "0.2.0-beta"})", false, Outcome::failed, kCouldNot, {}},
        FeedCase{"Missing", 404, "gone", false, Outcome::failed, kCouldNot, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(UpdaterTest, ANoAnswerTimesOut)
{
    // Takes the connection and never answers, not even the TLS greeting.
    QTcpServer silent;
    // No port is given, so the system picks a free one, which is read back for the feed's URL.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    Updater::Options options = loopbackUpdaterOptions(*server, clock);
    options.feed = QUrl(QStringLiteral("https://127.0.0.1:%1/feed.json").arg(silent.serverPort()));
    // Far below the 15 seconds that waitForCheck() allows, so it is the updater's own timeout that
    // ends both checks.
    options.timeoutMs = 300;
    const std::unique_ptr<Updater> updater = makeUpdater(options);
    EXPECT_FALSE(daily(*updater)); // silent
    const std::optional<UpdateCheckResult> answer = ask(*updater);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->outcome, Outcome::failed);
    EXPECT_EQ(answer->headline(), kCouldNot);
}

// Follows one settings file through several runs of the application, each a new Updater. The
// request count tells which of them asked: 1 after the first start, still 1 an hour later, 3 after
// the next day's daily and asked checks, then 5 after the newer version and the clock turned back.
TEST_F(UpdaterTest, OffersEachVersionOnceAndChecksAtMostDaily)
{
    server->serve(QStringLiteral("/feed.json"), {200, feedBody(QStringLiteral("0.2.0")), {}, -1});
    {
        const std::unique_ptr<Updater> first = makeUpdater();
        ASSERT_TRUE(daily(*first));
    }
    // Kept in the settings, because the updater that made the offer is already gone when the next
    // one has to know of it.
    EXPECT_EQ(settings->value(Updater::offeredVersionKey()).toString(), QStringLiteral("0.2.0"));

    // A start an hour later asks nothing.
    clock = clock.addSecs(3600);
    {
        const std::unique_ptr<Updater> soon = makeUpdater();
        soon->start();
        // No check was due, so the updater is ready at once, without any waiting.
        EXPECT_TRUE(soon->canCheckForUpdates());
    }
    EXPECT_EQ(server->requests().size(), 1);

    // A day later it asks again, but says nothing of a version it offered.
    clock = clock.addSecs(Updater::checkIntervalSeconds);
    {
        const std::unique_ptr<Updater> nextDay = makeUpdater();
        EXPECT_FALSE(daily(*nextDay));
        // Asked, it shows it all the same.
        const std::optional<UpdateCheckResult> asked = ask(*nextDay);
        ASSERT_TRUE(asked);
        EXPECT_EQ(asked->outcome, Outcome::available);
    }
    EXPECT_EQ(server->requests().size(), 3);

    // A newer one is offered again.
    server->serve(QStringLiteral("/feed.json"), {200, feedBody(QStringLiteral("0.3.0")), {}, -1});
    // The clock now stands exactly one interval after the last check, so a full interval already
    // counts as due.
    clock = clock.addSecs(Updater::checkIntervalSeconds);
    const std::unique_ptr<Updater> later = makeUpdater();
    const std::optional<UpdateCheckResult> offered = daily(*later);
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->version, QStringLiteral("0.3.0"));

    // A last check that lies in the future (the clock was turned back) does not stop the checks.
    settings->setValue(Updater::lastCheckKey(), clock.addDays(30).toString(Qt::ISODate));
    // The stored time is 30 days ahead, so the time since the last check comes out negative.
    // Compared with the interval alone, that would hold back every check until the clock had
    // caught up.
    const std::unique_ptr<Updater> turnedBack = makeUpdater();
    turnedBack->start();
    EXPECT_FALSE(turnedBack->canCheckForUpdates());
    waitForCheck(*turnedBack);
    EXPECT_EQ(server->requests().size(), 5);
}

TEST_F(UpdaterTest, ATestHostOrAnUnstartedUpdaterNeverAsks)
{
    server->serve(QStringLiteral("/feed.json"), {200, feedBody(QStringLiteral("0.2.0")), {}, -1});
    // Made without settings or options, as a test host does. Neither start() nor a direct question
    // may have any effect, not even a change signal.
    Updater testHost;
    QSignalSpy changed(&testHost, &Updater::canCheckForUpdatesChanged);
    testHost.start();
    testHost.checkForUpdates();
    EXPECT_FALSE(testHost.canCheckForUpdates());
    EXPECT_TRUE(changed.isEmpty());

    const std::unique_ptr<Updater> unstarted = makeUpdater();
    unstarted->checkForUpdates();
    EXPECT_FALSE(unstarted->canCheckForUpdates());
    // Gives a request that was only queued the chance to go out before the server's log is read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(UpdaterTest, AFeedOutsideTheSiteIsNeverRequested)
{
    Updater::Options options = loopbackUpdaterOptions(*server, clock);
    // The feed's URL still points to the loopback server, which is no longer among the permitted
    // hosts. The check must fail before any connection is made, so the server sees nothing.
    options.hosts = {QStringLiteral("pellovane.app")};
    const std::unique_ptr<Updater> updater = makeUpdater(options);
    // Needed even for a failing check, since an updater that was not started ignores the question.
    updater->start();
    const std::optional<UpdateCheckResult> answer = ask(*updater);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->outcome, Outcome::failed);
    EXPECT_TRUE(server->requests().isEmpty());
    // The live updater asks the site's host only.
    EXPECT_EQ(Updater::Options{}.hosts, QStringList{QStringLiteral("pellovane.app")});
    // Written out in full, so that changing the live feed's address cannot go unnoticed.
    EXPECT_EQ(Updater::feedAddress().toString(), QStringLiteral("https://pellovane.app/updates/linux.json"));
}

} // namespace
