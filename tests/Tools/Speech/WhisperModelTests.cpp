// The speech models on offer, the setting that picks one, and installing a model: downloaded once over HTTPS
// from a loopback server, verified by its digest, recorded, reused, and refused without leaving anything.

#include "Support/LoopbackConnectProxy.h"
#include "Support/LoopbackHttpsServer.h"

#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Support/TestSandbox.h"
#include "Tools/Speech/WhisperModel.h"
#include "Tools/Speech/WhisperModelManager.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSettings>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace {

// Checks the table of Whisper models, the setting that selects one, and
// WhisperModelManager::ensure(), which downloads a model, verifies it and installs it. The manager
// tests share a fixture with a loopback HTTPS server and a made-up model, whose size and digest
// are computed from the bytes served. Each failure test changes one thing about the response, the
// allowed hosts or the expected digest. It then checks the error and that neither the models
// folder nor the temporary folder holds anything from the attempt.
QString sha256Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

/// What the temporary folder holds under names the downloads use.
QStringList downloadLeftovers()
{
    // Takes files and folders alike, hidden ones included, so an emptied working folder would
    // still show as a leftover.
    return QDir(QDir::tempPath())
        .entryList({QStringLiteral("pellovane-model-*")},
                   QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::CaseSensitive);
}

} // namespace

TEST(WhisperModelTest, ModelsCarryTheirPublishedFiles)
{
    struct Row {
        WhisperModel model;
        const char *value, *name, *filename;
        qint64 size;
        const char *sha256, *ending;
    };
    const Row rows[] = {
        {WhisperModel::base, "base", "Base", "ggml-base.bin", 147951465,
         "60ed5bc3dd14eea856493d334349b405782ddcaf0028d4b5df4088345fba2efe", ". Fast, good for most clips."},
        {WhisperModel::small, "small", "Small", "ggml-small.bin", 487601967,
         "1be3a9b2063867b937e64e2ec7483364a79917e157fa98c5d94b5c1fffea987b", ". Slower, more accurate."},
    };
    // The order counts as well: base comes first.
    ASSERT_EQ(allWhisperModels(), (QList<WhisperModel>{WhisperModel::base, WhisperModel::small}));
    for (const Row &row : rows) {
        SCOPED_TRACE(row.value);
        const WhisperModelFile file = modelFile(row.model);
        EXPECT_EQ(toString(row.model), QLatin1String(row.value));
        EXPECT_EQ(displayName(row.model), QLatin1String(row.name));
        EXPECT_EQ(file.filename, QLatin1String(row.filename));
        // Size and digest describe one exact file, so both have to change together if another file
        // is ever offered.
        EXPECT_EQ(file.byteSize, row.size);
        EXPECT_EQ(file.sha256, QLatin1String(row.sha256));
        EXPECT_EQ(file.downloadURL.scheme(), QStringLiteral("https"));
        EXPECT_TRUE(file.downloadURL.path().endsWith(QStringLiteral("resolve/main/") + file.filename));
        // The loop checks only how the sentence starts and ends; the size in the middle is checked
        // for the base model below.
        EXPECT_TRUE(detail(row.model).startsWith(QStringLiteral("Multilingual, ~"))) << detail(row.model).toStdString();
        EXPECT_TRUE(detail(row.model).endsWith(QLatin1String(row.ending)));
    }
    // The size is in decimal megabytes, rounded: 147951465 bytes is 147.95 MB, written as 148.
    EXPECT_EQ(detail(WhisperModel::base), QStringLiteral("Multilingual, ~148 MB. Fast, good for most clips."));
}

class WhisperModelSettingTest : public TestSandbox {};

TEST_F(WhisperModelSettingTest, OnlyTheExactWordSmallPicksTheSmallModel)
{
    // An absent key, an empty value, another case and an unknown name all fall back to the base
    // model.
    const std::pair<std::optional<QString>, WhisperModel> rows[] = {
        {std::nullopt, WhisperModel::base},          {QStringLiteral("small"), WhisperModel::small},
        {QStringLiteral("Small"), WhisperModel::base}, {QString(), WhisperModel::base},
        {QStringLiteral("large"), WhisperModel::base},
    };
    // A settings file of its own inside the sandbox, so the test does not touch the user's
    // settings.
    QSettings settings(path(QStringLiteral("settings.ini")), QSettings::IniFormat);
    for (const auto &[stored, expected] : rows) {
        // Clears the previous row's value; without this, a row that stores nothing would not test
        // an absent key.
        settings.remove(QStringLiteral("WhisperModel"));
        if (stored)
            settings.setValue(QStringLiteral("WhisperModel"), *stored);
        EXPECT_EQ(currentWhisperModel(settings), expected) << stored.value_or(QStringLiteral("<absent>")).toStdString();
    }
}

// Gives each test its own server, models folder and 300000-byte model. Tests describe the model
// with file() and install it with manager().
class WhisperModelManagerTest : public TestSandbox {
protected:
    void SetUp() override
    {
        TestSandbox::SetUp();
        // The server is built here, not with the fixture, because it takes the sandbox's root
        // folder and so has to follow TestSandbox::SetUp().
        server.emplace(root());
        ASSERT_TRUE(server->isReady());
        // Not a multiple of any buffer size, so a short or padded body shows.
        for (int i = 0; i < 300000; ++i)
            body.append(char('a' + (i * 7) % 26));
        server->serve(QStringLiteral("/models/ggml-test.bin"), {200, body, {}, -1});
    }

    // The name, size and digest stay the same whatever the path, so a test can fetch the same
    // model from another address on the server.
    WhisperModelFile file(const QString &urlPath = QStringLiteral("/models/ggml-test.bin")) const
    {
        return {QStringLiteral("ggml-test.bin"), body.size(), sha256Hex(body), server->url(urlPath)};
    }

    // Builds a new manager on each call, over the same folder. What one manager installed and
    // another reports as installed must therefore have been kept on disk. Hosts are matched by
    // name: "localhost" is not covered by the default list, although it is the same machine.
    WhisperModelManager manager(const QStringList &hosts = {QStringLiteral("127.0.0.1")},
                                std::chrono::seconds lowSpeedTime = WhisperDownloader::defaultLowSpeedTime) const
    {
        return WhisperModelManager(modelsFolder(),
                                   WhisperDownloader(hosts, server->certificateFile(), lowSpeedTime));
    }

    QString modelsFolder() const { return path(QStringLiteral("Models")); }
    // Hidden files count too, so a partial file or a record left in the folder would show. A
    // folder that does not exist gives an empty list.
    QStringList installed() const { return QDir(modelsFolder()).entryList(QDir::Files | QDir::Hidden); }

    std::optional<LoopbackHttpsServer> server;
    QByteArray body;
};

TEST_F(WhisperModelManagerTest, DownloadsOnceThenReusesTheVerifiedFile)
{
    // A report without a value means that work is going on but cannot be measured.
    QList<std::optional<double>> reports;
    const auto progress = [&reports](std::optional<double> fraction) { reports << fraction; };
    const WhisperModelManager models = manager();
    ASSERT_FALSE(models.isInstalled(file()));

    const QString installedPath = models.ensure(file(), progress, CancelToken::none());
    EXPECT_EQ(installedPath, QDir(modelsFolder()).filePath(QStringLiteral("ggml-test.bin")));
    QFile model(installedPath);
    ASSERT_TRUE(model.open(QIODevice::ReadOnly));
    EXPECT_EQ(model.readAll(), body);
    EXPECT_TRUE(models.isInstalled(file()));
    // Also keeps the index of the last report but one in range. The reports must end with 1.0 for
    // the finished download, then an empty one for the digest check.
    ASSERT_GE(reports.size(), 2);
    EXPECT_EQ(reports.last(), std::nullopt) << "the digest test has no measure";
    EXPECT_EQ(reports.at(reports.size() - 2), 1.0);
    EXPECT_TRUE(downloadLeftovers().isEmpty()) << downloadLeftovers().join(u' ').toStdString();

    reports.clear();
    EXPECT_EQ(models.ensure(file(), progress, CancelToken::none()), installedPath);
    // The list still holds only the first call's request, so the second call was answered from the
    // folder, and without any progress reports.
    EXPECT_EQ(server->requests(), QStringList{QStringLiteral("/models/ggml-test.bin")}) << "asked the server again";
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(WhisperModelManagerTest, ARedirectWithinTheAllowedHostsIsFollowed)
{
    // The target names the same server by another host name, so following the redirect really
    // crosses from one allowed host to another.
    const QUrl target = server->url(QStringLiteral("/models/ggml-test.bin"), QStringLiteral("localhost"));
    server->serve(QStringLiteral("/resolve/ggml-test.bin"), {302, {}, target.toEncoded(), -1});
    // Both names have to be listed; a redirect to an unlisted one is refused, as the refusal cases
    // below show.
    const WhisperModelManager models = manager({QStringLiteral("127.0.0.1"), QStringLiteral("localhost")});
    models.ensure(file(QStringLiteral("/resolve/ggml-test.bin")), {}, CancelToken::none());
    EXPECT_TRUE(models.isInstalled(file()));
    // Only the redirect's target serves the model.
    EXPECT_EQ(server->requests().first(), QStringLiteral("/resolve/ggml-test.bin"));
    EXPECT_EQ(server->requests().last(), QStringLiteral("/models/ggml-test.bin"));
}

// A model counts as installed only while its file still matches what was recorded when it was
// verified. Each step below breaks that match in a different way.
TEST_F(WhisperModelManagerTest, AFileThatChangedSinceItsVerificationIsNotInstalled)
{
    const WhisperModelManager models = manager();
    const QString installedPath = models.ensure(file(), {}, CancelToken::none());
    ASSERT_TRUE(models.isInstalled(file()));

    // Same size, other time: something rewrote it.
    QFile model(installedPath);
    // Opened for reading and writing, which does not truncate the file; setFileTime() needs an
    // open file.
    ASSERT_TRUE(model.open(QIODevice::ReadWrite));
    // The content is untouched, so the answer below turns on the modification time alone.
    ASSERT_TRUE(model.setFileTime(model.fileTime(QFileDevice::FileModificationTime).addSecs(-60),
                                  QFileDevice::FileModificationTime));
    model.close();
    EXPECT_FALSE(models.isInstalled(file()));

    // Installing again replaces it and records it anew.
    models.ensure(file(), {}, CancelToken::none());
    EXPECT_TRUE(models.isInstalled(file()));
    // One request for the first installation and one for the replacement.
    EXPECT_EQ(server->requests().size(), 2);

    // One byte short.
    ASSERT_TRUE(model.resize(body.size() - 1));
    EXPECT_FALSE(models.isInstalled(file()));

    // A file of the right size that was never verified here (no record) is not trusted.
    const WhisperModelFile other{QStringLiteral("ggml-other.bin"), 5, sha256Hex("hello"),
                                 server->url(QStringLiteral("/x"))};
    QFile unverified(QDir(modelsFolder()).filePath(other.filename));
    ASSERT_TRUE(unverified.open(QIODevice::WriteOnly));
    unverified.write("hello");
    unverified.close();
    EXPECT_FALSE(models.isInstalled(other));
}

// One way for a download to fail. The rows are built when the tests are registered, before any
// server runs, so the response may hold placeholders that the test body fills in: no body and no
// redirect stands for the model's own bytes, and the location "elsewhere" stands for an address on
// the running server.
struct RefusedDownload {
    const char *name;
    LoopbackHttpsServer::Response response; ///< served at /models/ggml-test.bin
    QStringList allowedHosts;
    bool corruptDigest;
    const char *message;
    // Requests that reach the server's HTTP side. This tells a refusal made before asking from one
    // made after the answer.
    int requestsExpected;
    /// Bytes the server sends beyond the model's size.
    qsizetype oversizeBy = 0;
    /// What the detail must say, when it matters.
    const char *detail = "";
    /// Trust only the system's certificate store, which does not know the test server's certificate.
    bool systemStoreOnly = false;
};

void PrintTo(const RefusedDownload &row, std::ostream *os)
{
    *os << row.name;
}

class WhisperModelRefusalTest : public WhisperModelManagerTest,
                                public ::testing::WithParamInterface<RefusedDownload> {};

TEST_P(WhisperModelRefusalTest, LeavesNothingBehind)
{
    const RefusedDownload &row = GetParam();
    // A copy, because the parameter is constant and the placeholders need the server's address and
    // the fixture's body.
    LoopbackHttpsServer::Response response = row.response;
    // Tests for a null body, so a response with its own text, such as the 404, keeps it. The
    // padding comes after the complete model, which makes the size the only thing wrong.
    if (response.body.isNull() && response.location.isEmpty())
        response.body = body + QByteArray(row.oversizeBy, 'z');
    // Uses the name "localhost", which the redirect row's allowed hosts leave out.
    if (response.location == "elsewhere")
        response.location = server->url(QStringLiteral("/other"), QStringLiteral("localhost")).toEncoded();
    server->serve(QStringLiteral("/models/ggml-test.bin"), response);
    WhisperModelFile wanted = file();
    // The size stays right, so the download runs to its end and only the digest check can refuse
    // it.
    if (row.corruptDigest)
        wanted.sha256 = sha256Hex("something else");

    try {
        // The downloader is built here rather than through manager(), which would always trust the
        // test server's certificate.
        const WhisperDownloader downloader(row.allowedHosts,
                                           row.systemStoreOnly ? QString() : server->certificateFile());
        WhisperModelManager(modelsFolder(), downloader).ensure(wanted, {}, CancelToken::none());
        FAIL() << "the download was accepted";
    } catch (const ToolError &error) {
        EXPECT_EQ(error.userMessage(), QLatin1String(row.message));
        EXPECT_TRUE(error.detail().contains(QLatin1String(row.detail))) << error.detail().toStdString();
    }
    // Checked after the error has been caught, when ensure() has already unwound and any cleanup
    // of its own is done.
    EXPECT_TRUE(installed().isEmpty()) << installed().join(u' ').toStdString();
    EXPECT_TRUE(downloadLeftovers().isEmpty()) << downloadLeftovers().join(u' ').toStdString();
    EXPECT_EQ(server->requests().size(), row.requestsExpected);
}

// The request counts show where each attempt stops. A host that is not allowed is never contacted,
// hence 0. A forbidden redirect costs the one request that returned it, and its target is not
// asked. An untrusted certificate fails the TLS handshake, before any HTTP request can be sent, so
// that is 0 as well.
INSTANTIATE_TEST_SUITE_P(
    Downloads, WhisperModelRefusalTest,
    ::testing::Values(
        RefusedDownload{"wrongDigest", {}, {QStringLiteral("127.0.0.1")}, true,
                        "The speech model didn't download correctly. Please try again.", 1},
        RefusedDownload{"serverError", {404, "Not Found", {}, -1}, {QStringLiteral("127.0.0.1")}, false,
                        "The speech model download didn't finish.", 1},
        RefusedDownload{"hostNotAllowed", {}, {QStringLiteral("localhost")}, false,
                        "Pellovane only connects to its own servers.", 0},
        RefusedDownload{"redirectToHostNotAllowed", {302, {}, "elsewhere", -1}, {QStringLiteral("127.0.0.1")}, false,
                        "Pellovane only connects to its own servers.", 1},
        RefusedDownload{"cutShort", {200, {}, {}, 1000}, {QStringLiteral("127.0.0.1")}, false,
                        "The speech model download didn't finish.", 1},
        // A body larger than the model is stopped at the model's size, whether its length says so up front
        // or its chunks only show it on the way.
        RefusedDownload{"oversizeAnnounced", {}, {QStringLiteral("127.0.0.1")}, false,
                        "The speech model download didn't finish.", 1, 5'000'000, "more than the expected"},
        RefusedDownload{"oversizeChunked", {200, {}, {}, -1, -1, false, true}, {QStringLiteral("127.0.0.1")}, false,
                        "The speech model download didn't finish.", 1, 5'000'000, "more than the expected"},
        RefusedDownload{"untrustedServer", {}, {QStringLiteral("127.0.0.1")}, false,
                        "The speech model download didn't finish.", 0, 0, "certificate", true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(WhisperModelManagerTest, AServerThatStopsSendingIsGivenUpLeavingNothingBehind)
{
    // Headers and a first part of the body arrive, then the connection stays open and silent. The part is
    // small, so the rate falls below the minimum at once and the test waits little more than the low-speed
    // time.
    LoopbackHttpsServer::Response stalled{200, body, {}, -1};
    // Sends 100 of the 300000 bytes, a fraction of about 0.0003, which satisfies the bounds
    // checked below.
    stalled.stallAfter = 100;
    server->serve(QStringLiteral("/models/ggml-test.bin"), stalled);
    std::optional<double> lastFraction;
    // Overwritten by each report, including an empty one. A value left at the end therefore means
    // that the last report was still a measured part of the download, not the digest check.
    const auto progress = [&lastFraction](std::optional<double> fraction) { lastFraction = fraction; };

    try {
        // One second in place of the default low-speed time, to keep the test short.
        manager({QStringLiteral("127.0.0.1")}, std::chrono::seconds(1)).ensure(file(), progress, CancelToken::none());
        FAIL() << "the stalled download was accepted";
    } catch (const ToolError &error) {
        EXPECT_EQ(error.userMessage(), QStringLiteral("The speech model download didn't finish."));
        // A download that was cut short gives the user the same message, so only the detail shows
        // that the slow rate ended this one.
        EXPECT_TRUE(error.detail().contains(QStringLiteral("slower than"))) << error.detail().toStdString();
    }
    ASSERT_TRUE(lastFraction.has_value());
    EXPECT_GT(*lastFraction, 0.0) << "part of the body arrived before the stall";
    EXPECT_LT(*lastFraction, 1.0);
    EXPECT_TRUE(installed().isEmpty()) << installed().join(u' ').toStdString();
    EXPECT_TRUE(downloadLeftovers().isEmpty()) << downloadLeftovers().join(u' ').toStdString();
}

// Bodies framed without a length: by chunks, or by the server ending the TLS session while leaving the
// connection open (an HTTP/1.0 server). Either is whole at its end: installed at once, not after the stall
// timeout, and without a fraction while the size is unknown.
struct FramedBody {
    // Each case sets exactly one of the two flags, which the test copies into the response.
    const char *name;
    bool closeDelimited;
    bool chunked;
    friend void PrintTo(const FramedBody &c, std::ostream *os) { *os << c.name; }
};

class WhisperModelFramingTest : public WhisperModelManagerTest, public ::testing::WithParamInterface<FramedBody> {};

TEST_P(WhisperModelFramingTest, ABodyWithoutALengthIsWholeAtItsEnd)
{
    LoopbackHttpsServer::Response response{200, body, {}, -1};
    response.closeDelimited = GetParam().closeDelimited;
    response.chunked = GetParam().chunked;
    server->serve(QStringLiteral("/models/ggml-test.bin"), response);
    QList<std::optional<double>> reports;
    // Keeps every report, not just the last, because the check at the end is about all of them.
    const auto progress = [&reports](std::optional<double> fraction) { reports << fraction; };

    const QString installedPath = manager().ensure(file(), progress, CancelToken::none());
    QFile model(installedPath);
    ASSERT_TRUE(model.open(QIODevice::ReadOnly));
    EXPECT_EQ(model.readAll(), body);
    // Asks a second manager, so the record of the verification must have reached the disk.
    EXPECT_TRUE(manager().isInstalled(file()));
    EXPECT_FALSE(reports.isEmpty());
    // The expected size is known from file(), but progress goes by the length the server
    // announces, and here there is none.
    EXPECT_EQ(reports.count(std::nullopt), reports.size()) << "a fraction of an unknown size";
}

INSTANTIATE_TEST_SUITE_P(Bodies, WhisperModelFramingTest,
                         ::testing::Values(FramedBody{"EndedByTheServer", true, false},
                                           FramedBody{"Chunked", false, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// In a body without a length, the end of the session marks the end of the data. Silence on an open
// connection must not be taken for that end, or 100 bytes would pass for the whole body.
TEST_F(WhisperModelManagerTest, AServerThatStopsSendingABodyWithoutLengthIsGivenUp)
{
    LoopbackHttpsServer::Response stalled{200, body, {}, -1};
    stalled.closeDelimited = true;
    stalled.stallAfter = 100;
    server->serve(QStringLiteral("/models/ggml-test.bin"), stalled);
    try {
        manager({QStringLiteral("127.0.0.1")}, std::chrono::seconds(1)).ensure(file(), {}, CancelToken::none());
        FAIL() << "the stalled download was accepted";
    } catch (const ToolError &error) {
        EXPECT_EQ(error.userMessage(), QStringLiteral("The speech model download didn't finish."));
        // Shows that the low-speed limit ended the download, rather than the part received being
        // treated as complete and then failing a later check.
        EXPECT_TRUE(error.detail().contains(QStringLiteral("slower than"))) << error.detail().toStdString();
    }
    EXPECT_TRUE(installed().isEmpty()) << installed().join(u' ').toStdString();
    EXPECT_TRUE(downloadLeftovers().isEmpty()) << downloadLeftovers().join(u' ').toStdString();
}

TEST_F(WhisperModelManagerTest, AServerThatDripsTheBodyIsGivenUpLeavingNothingBehind)
{
    // A byte every 200 ms never leaves the connection silent for long, but is far below any useful rate.
    const QByteArray small("one byte at a time, slowly");
    LoopbackHttpsServer::Response drip{200, small, {}, -1};
    drip.dripAfter = 1;
    server->serve(QStringLiteral("/models/ggml-drip.bin"), drip);
    // Size and digest match the text that is served, so the rate is the only reason to refuse it.
    const WhisperModelFile dripped{QStringLiteral("ggml-drip.bin"), small.size(), sha256Hex(small),
                                   server->url(QStringLiteral("/models/ggml-drip.bin"))};
    try {
        manager({QStringLiteral("127.0.0.1")}, std::chrono::seconds(1)).ensure(dripped, {}, CancelToken::none());
        FAIL() << "the dripped download was accepted";
    } catch (const ToolError &error) {
        EXPECT_EQ(error.userMessage(), QStringLiteral("The speech model download didn't finish."));
        EXPECT_TRUE(error.detail().contains(QStringLiteral("slower than"))) << error.detail().toStdString();
    }
    EXPECT_TRUE(installed().isEmpty()) << installed().join(u' ').toStdString();
    EXPECT_TRUE(downloadLeftovers().isEmpty()) << downloadLeftovers().join(u' ').toStdString();
}

// The server sends an interim response before the final one. The installed bytes are compared with
// the body to show that nothing of the first answer ended up in the file.
TEST_F(WhisperModelManagerTest, AnInterimAnswerBeforeTheRealOneIsPassedOver)
{
    LoopbackHttpsServer::Response answer{200, body, {}, -1};
    answer.continueFirst = true;
    server->serve(QStringLiteral("/models/ggml-test.bin"), answer);
    const QString installedPath = manager().ensure(file(), {}, CancelToken::none());
    QFile model(installedPath);
    ASSERT_TRUE(model.open(QIODevice::ReadOnly));
    EXPECT_EQ(model.readAll(), body);
    EXPECT_TRUE(manager().isInstalled(file()));
}

TEST_F(WhisperModelManagerTest, GoesThroughTheProxyTheEnvironmentNames)
{
    LoopbackConnectProxy proxy;
    ASSERT_TRUE(proxy.isReady());
    // The variable belongs to the whole process, so it is set only after the proxy is ready, and
    // the guard below clears it even if ensure() throws; otherwise later tests would be sent to a
    // proxy that is gone.
    qputenv("https_proxy", proxy.address().toLatin1());
    const auto unset = qScopeGuard([] { qunsetenv("https_proxy"); });

    manager().ensure(file(), {}, CancelToken::none());
    EXPECT_TRUE(manager().isInstalled(file()));
    // A single tunnel to the server's own host and port. The server is on loopback too, so success
    // alone would not show that the proxy was used.
    EXPECT_EQ(proxy.tunnels(), QStringList{server->url({}).authority()});
}

// Cancels from inside the progress handler, at the first report of any kind, so the download has
// begun and there is something to clean up.
TEST_F(WhisperModelManagerTest, CancellingDuringTheDownloadLeavesTheModelsFolderAsItWas)
{
    CancelToken cancel;
    const auto progress = [&cancel](std::optional<double>) { cancel.cancel(); };
    EXPECT_THROW(manager().ensure(file(), progress, cancel), Cancelled);
    EXPECT_TRUE(installed().isEmpty()) << installed().join(u' ').toStdString();
    EXPECT_TRUE(downloadLeftovers().isEmpty()) << downloadLeftovers().join(u' ').toStdString();
}

TEST_F(WhisperModelManagerTest, DigestIsLowercaseHexOfTheWholeFile)
{
    // Over a MiB, so the digest is fed in several chunks.
    QByteArray big(3 * 1024 * 1024 + 17, 'x');
    big[1024 * 1024] = 'y';
    const QString bigPath = writeFile(QStringLiteral("big.bin"), big);
    // The expected value is hashed in one call from memory, independently of how the file is read.
    EXPECT_EQ(WhisperModelManager::sha256(bigPath, CancelToken::none()), sha256Hex(big));
}
