/*
 * Exercises the hand-over between a second start of the program and the one already running. The
 * first tests cover the pure parts: turning arguments into absolute paths, and encoding and
 * decoding a length-prefixed message. The rest use a real local socket in the sandbox, with the
 * sending side in a child process or on a worker thread while the test's thread runs the event
 * loop for the listener. Signal spies on the listener show whether a message became an open, an
 * activation, a waiting request or nothing.
 */
#include "App/InstanceMessage.h"
#include "App/SingleInstance.h"

#include "Support/FifoTrap.h"
#include "Support/TestSandbox.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QUuid>
#include <QTest>
#include <QtConcurrent>
#include <QtEndian>

#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

struct ArgumentsCase {
    const char *name;
    QStringList arguments;
    QStringList paths;
};

class InstanceArgumentsTable : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(InstanceArgumentsTable, BecomeAbsolutePathsFromTheStartsOwnFolder)
{
    EXPECT_EQ(InstanceMessage::pathsFromArguments(GetParam().arguments, QStringLiteral("/home/u/Videos")),
              GetParam().paths);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, InstanceArgumentsTable,
    ::testing::Values(
        ArgumentsCase{"Relative", {QStringLiteral("clip.mp4"), QStringLiteral("../a b.mov")},
                      {QStringLiteral("/home/u/Videos/clip.mp4"), QStringLiteral("/home/u/a b.mov")}},
        ArgumentsCase{"FileUrlDecoded", {QStringLiteral("file:///tmp/a%20b%23c.mp4")}, {QStringLiteral("/tmp/a b#c.mp4")}},
        ArgumentsCase{"OtherSchemesSkipped",
                      {QStringLiteral("https://example.com/x.mp4"), QString(), QStringLiteral("/abs/x.mp4")},
                      {QStringLiteral("/abs/x.mp4")}},
        // A colon alone does not make a URL.
        ArgumentsCase{"ColonInAName", {QStringLiteral("a:b.mp4")}, {QStringLiteral("/home/u/Videos/a:b.mp4")}}),
    [](const auto &info) { return std::string(info.param.name); });

// Splits a frame into its four-byte big-endian length and the payload, where the length does not
// count its own four bytes. The checks are EXPECT because ASSERT cannot be used in a function that
// returns a value.
QByteArray payloadOf(const QByteArray &framed)
{
    EXPECT_GE(framed.size(), 4);
    EXPECT_EQ(qFromBigEndian<quint32>(framed.constData()), quint32(framed.size() - 4));
    return framed.mid(4);
}

TEST(InstanceMessage, CarriesTheThreeVerbsAndNothingElse)
{
    const QStringList paths{QStringLiteral("/a/one.mp4"), QStringLiteral("/a/line\nfeed ünï.pdf")};
    EXPECT_EQ(InstanceMessage::decode(payloadOf(InstanceMessage::encode(paths))), InstanceMessage::Request{paths});
    // An empty path list is still a valid message, and it decodes to a request with neither paths
    // nor an id.
    EXPECT_EQ(InstanceMessage::decode(payloadOf(InstanceMessage::encode({}))), InstanceMessage::Request{});
    // Relative paths in an "open" are not taken.
    EXPECT_EQ(InstanceMessage::decode(QByteArray("open\0/a.mp4\0b.mp4", 17)),
              InstanceMessage::Request{{QStringLiteral("/a.mp4")}});
    // A request message names one waiting request by its id, and nothing else.
    const QString id = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
    const auto waiting = InstanceMessage::decode(payloadOf(InstanceMessage::encodeRequest(id)));
    ASSERT_TRUE(waiting);
    EXPECT_EQ(waiting->requestID, id);
    EXPECT_TRUE(waiting->paths.isEmpty());
    // Rejected here are an unknown verb, an open without paths, an activation with an argument, an
    // empty payload, an open with 70,000 bytes of path, and requests whose id is absent, malformed
    // or followed by a further field. The explicit lengths matter: without them QByteArray stops
    // at the first zero byte, and "activate\0/x" would become plain "activate".
    for (const QByteArray &other : {QByteArray("close"), QByteArray("open"), QByteArray("activate\0/x", 11),
                                    QByteArray(), QByteArray("open\0", 5) + QByteArray(70000, 'a'),
                                    QByteArray("request"), QByteArray("request\0../../etc/passwd", 25),
                                    QByteArray("request\0", 8) + id.toUtf8() + QByteArray("\0/x", 3)})
        EXPECT_FALSE(InstanceMessage::decode(other)) << other.left(20).toStdString();
}

TEST(InstanceMessage, SendsOnlyWholePathsThatFitInOneMessage)
{
    QStringList paths;
    // Each path is 36 bytes, so 2,000 of them take 72,000 bytes before any separators, which is
    // meant to be more than one message holds.
    for (int i = 0; i < 2000; ++i)
        paths.append(QStringLiteral("/media/videos/holiday/clip-%1.mp4").arg(i, 5, 10, QLatin1Char('0')));
    int leftOut = 0;
    const QByteArray payload = payloadOf(InstanceMessage::encode(paths, &leftOut));
    EXPECT_LE(payload.size(), InstanceMessage::maxPayloadBytes);
    const auto request = InstanceMessage::decode(payload);
    ASSERT_TRUE(request);
    EXPECT_GT(leftOut, 0);
    // What fits must be an unbroken run from the front, with leftOut counting the tail. A path cut
    // short or skipped in the middle would make the lists differ.
    EXPECT_EQ(request->paths, paths.mid(0, paths.size() - leftOut));
}

class SingleInstanceTest : public TestSandbox {
protected:
    QString socketPath() const { return path("pellovane.sock"); }

    /// Runs the miniature second start in `folder` with `arguments`; returns its exit code.
    int secondStart(const QString &folder, const QStringList &arguments)
    {
        QProcess process;
        // Relative arguments resolve against the child's working directory, so this decides which
        // file "clip.mp4" means.
        process.setWorkingDirectory(folder);
        // The client takes the socket path first and treats what follows as the start's own
        // arguments.
        process.start(QStringLiteral(PV_INSTANCE_CLIENT), QStringList{socketPath()} + arguments);
        EXPECT_TRUE(process.waitForStarted());
        // The event loop runs meanwhile, so the listening side can take the message.
        EXPECT_TRUE(QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 30000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << process.readAllStandardError().toStdString();
        // The tests read 0 as handed over and 3 as no running process to take the files.
        return process.exitCode();
    }
};

TEST_F(SingleInstanceTest, ASecondStartHandsItsFilesOverAndExitsZero)
{
    SingleInstance first(socketPath());
    ASSERT_TRUE(first.listen());
    QSignalSpy opened(&first, &SingleInstance::openRequested);
    QSignalSpy activated(&first, &SingleInstance::activateRequested);

    const QString clip = writeFile("elsewhere/clip.mp4", "x");
    const QString spaced = writeFile("other/a b.mov", "x");
    ASSERT_TRUE(FifoTrap::make(path("elsewhere/x.mp4")));
    // Two of these five survive: the relative name and the percent-encoded file URL. The web
    // address is not a local file, missing.mp4 does not exist, and x.mp4 exists but must still not
    // be opened.
    const QStringList arguments{QStringLiteral("clip.mp4"), QUrl::fromLocalFile(spaced).toString(QUrl::FullyEncoded),
                                QStringLiteral("https://example.com/web.mp4"), QStringLiteral("x.mp4"),
                                QStringLiteral("missing.mp4")};
    EXPECT_EQ(secondStart(path("elsewhere"), arguments), 0);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.at(0).at(0).value<QList<QUrl>>(),
              (QList<QUrl>{QUrl::fromLocalFile(clip), QUrl::fromLocalFile(spaced)}));

    // Nothing to open: the running process only comes forward.
    EXPECT_EQ(secondStart(root(), {}), 0);
    // When all arguments drop out, the start counts as one without files, so this is the second
    // activation and not an open with an empty list.
    EXPECT_EQ(secondStart(root(), {QStringLiteral("missing.mp4")}), 0);
    EXPECT_EQ(activated.size(), 2);
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(SingleInstanceTest, WithoutARunningProcessAStartKeepsItsFiles)
{
    EXPECT_EQ(secondStart(root(), {QStringLiteral("clip.mp4")}), 3);
    SingleInstance lone(socketPath());
    EXPECT_FALSE(lone.handOff({}));
}

TEST_F(SingleInstanceTest, TwoObjectsInOneProcessTalkThroughTheSocket)
{
    SingleInstance first(socketPath());
    ASSERT_TRUE(first.listen());
    QSignalSpy opened(&first, &SingleInstance::openRequested);
    const QString clip = writeFile("clip.mp4", "x");

    // The handing side blocks while it waits, so it runs on a worker while this thread serves.
    QFuture<bool> handed = QtConcurrent::run([path = socketPath(), clip] {
        // Created inside the worker so that the object and its socket belong to the thread that
        // uses them.
        SingleInstance second(path);
        return second.handOff({clip});
    });
    // Waiting this way keeps events flowing to the listener. Asking for the result straight away
    // would block this thread, and the worker would be waiting for an answer that nobody could
    // give.
    ASSERT_TRUE(QTest::qWaitFor([&] { return handed.isFinished(); }, 30000));
    EXPECT_TRUE(handed.result());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.at(0).at(0).value<QList<QUrl>>(), QList<QUrl>{QUrl::fromLocalFile(clip)});
}

TEST_F(SingleInstanceTest, AWakeUpNamesOnlyTheWaitingRequest)
{
    SingleInstance first(socketPath());
    ASSERT_TRUE(first.listen());
    QSignalSpy waiting(&first, &SingleInstance::requestWaiting);
    QSignalSpy opened(&first, &SingleInstance::openRequested);
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QFuture<bool> woken = QtConcurrent::run([path = socketPath(), id] { return SingleInstance(path).wake(id); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return woken.isFinished(); }, 30000));
    EXPECT_TRUE(woken.result());
    ASSERT_EQ(waiting.size(), 1);
    EXPECT_EQ(waiting.at(0).at(0).toString(), id);
    EXPECT_EQ(opened.size(), 0);
    // With no listener behind the path, the wake-up reports failure.
    EXPECT_FALSE(SingleInstance(path("nobody.sock")).wake(id));
}

TEST_F(SingleInstanceTest, ReplacesAStaleSocketButNeverALiveOne)
{
    // A socket file nobody listens on, as a crashed process leaves it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(socketPath());
    // Strictly less, so that one byte remains for the terminating zero, which the
    // value-initialised address already holds.
    ASSERT_LT(size_t(name.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    // Binding creates the socket file. The descriptor is closed without listening or unlinking, so
    // the file stays behind with nobody to answer it.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(socketPath()));

    SingleInstance first(socketPath());
    ASSERT_TRUE(first.listen());
    // Masking the permissions leaves the read and write bits of group and others, and none of them
    // may be set.
    EXPECT_EQ(QFileInfo(socketPath()).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup
                                                       | QFile::WriteGroup),
              QFile::Permissions());

    SingleInstance second(socketPath());
    // The second listener must give way. The start below then shows that the first one still owns
    // a working socket, which it would not if the file had been replaced.
    EXPECT_FALSE(second.listen());
    QSignalSpy activated(&first, &SingleInstance::activateRequested);
    EXPECT_EQ(secondStart(root(), {}), 0);
    EXPECT_EQ(activated.size(), 1);
}

TEST_F(SingleInstanceTest, DropsOversizedAndUnknownMessagesAndKeepsServing)
{
    SingleInstance first(socketPath());
    ASSERT_TRUE(first.listen());
    QSignalSpy opened(&first, &SingleInstance::openRequested);
    QSignalSpy activated(&first, &SingleInstance::activateRequested);

    QByteArray oversized(4, '\0');
    // The header announces 1,048,576 bytes but only 1,000 follow. A server that waited for the
    // whole payload would keep the connection open, so the drop has to come from the length alone.
    qToBigEndian<quint32>(1024 * 1024, oversized.data());
    QByteArray unknown(4, '\0');
    // This frame is well formed, with a length of 5 that matches "close", so the refusal has to
    // come from the unknown verb.
    qToBigEndian<quint32>(5, unknown.data());
    unknown += "close";
    for (const QByteArray &message : {oversized + QByteArray(1000, 'a'), unknown}) {
        QLocalSocket raw;
        raw.connectToServer(socketPath());
        ASSERT_TRUE(raw.waitForConnected(5000));
        raw.write(message);
        // The server ends the connection without acting on it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return raw.state() == QLocalSocket::UnconnectedState; }, 30000));
    }
    // An ordinary start afterwards proves that the two dropped connections did not stop the
    // listener.
    EXPECT_EQ(secondStart(root(), {}), 0);
    EXPECT_EQ(activated.size(), 1);
    EXPECT_TRUE(opened.isEmpty());
}

} // namespace
