/*
 * Checks which way a file is shown: by the file manager over D-Bus or, when there is none, by
 * opening the folder of the first file. The fixture starts a bus of its own, where one connection
 * plays the file manager and another belongs to the desktop under test, while a recording function
 * takes the place of the opener. Calls and replies on the bus need the event loop, so the bus
 * tests wait with qWaitFor before they judge the result.
 */
#include "Platform/Desktop/SystemDesktop.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace {

/// Stands in for the file manager on a private bus and records what it is asked to show.
class FakeFileManager final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    // One element for each call, holding the URIs of that call: a size of 1 with two URIs inside
    // shows that both files went together.
    QList<QStringList> shown;

public Q_SLOTS:
    // The name and the parameter types form the D-Bus signature, a list of strings and a string,
    // so changing them would make the call miss this slot.
    void ShowItems(const QStringList &uris, const QString &) { shown << uris; }
};

/// A private session bus for one test (dbus-daemon is started and stopped by the fixture).
class PrivateBus : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        // Without forking, the daemon stays the direct child that TearDown can stop. It prints its
        // address as a line on standard output, which is read below.
        m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                       QStringLiteral("--print-address")});
        ASSERT_TRUE(m_daemon.waitForStarted());
        ASSERT_TRUE(m_daemon.waitForReadyRead(10000));
        address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    void TearDown() override
    {
        // Qt keeps connections by name for the whole process. Left in place, the next test that
        // asks for the same name would get the old connection to a stopped bus.
        QDBusConnection::disconnectFromBus(QStringLiteral("desktop-client"));
        QDBusConnection::disconnectFromBus(QStringLiteral("desktop-service"));
        // TearDown also runs after a skipped SetUp, when the daemon was never started.
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            m_daemon.waitForFinished();
        }
    }
    QDBusConnection connect(const QString &name) { return QDBusConnection::connectToBus(address, name); }

    QString address;

private:
    QProcess m_daemon;
};

TEST_F(PrivateBus, RevealAsksTheFileManagerForEveryFileInOneCall)
{
    QDBusConnection service = connect(QStringLiteral("desktop-service"));
    ASSERT_TRUE(service.isConnected());
    FakeFileManager manager;
    // The object is registered before the service name, so whoever sees the name on the bus finds
    // the object already there.
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                                       QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));

    QList<QUrl> opened;
    pv::SystemDesktop desktop(connect(QStringLiteral("desktop-client")), [&](const QUrl &url) { opened << url; });
    const QList<QUrl> files{QUrl::fromLocalFile(QStringLiteral("/results/a.pdf")),
                            QUrl::fromLocalFile(QStringLiteral("/results/b c.pdf"))};
    desktop.reveal(files);
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager.shown.size() == 1; }, 10000));
    EXPECT_EQ(manager.shown.first(), (QStringList{QStringLiteral("file:///results/a.pdf"),
                                                  QStringLiteral("file:///results/b%20c.pdf")}));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(PrivateBus, WithoutAFileManagerTheFirstFilesFolderOpens)
{
    QList<QUrl> opened;
    pv::SystemDesktop desktop(connect(QStringLiteral("desktop-client")), [&](const QUrl &url) { opened << url; });
    desktop.reveal({QUrl::fromLocalFile(QStringLiteral("/results/day/a.pdf")),
                    QUrl::fromLocalFile(QStringLiteral("/elsewhere/b.pdf"))});
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened.size() == 1; }, 10000));
    EXPECT_EQ(opened.first(), QUrl::fromLocalFile(QStringLiteral("/results/day")));
}

TEST(SystemDesktop, NothingToRevealDoesNothing)
{
    QList<QUrl> opened;
    pv::SystemDesktop desktop(QDBusConnection(QStringLiteral("not-connected")), [&](const QUrl &url) { opened << url; });
    desktop.reveal({});
    // Runs events already queued, so that an opening put off to the event loop would show up too.
    QCoreApplication::processEvents();
    EXPECT_TRUE(opened.isEmpty());
    desktop.open(QUrl::fromLocalFile(QStringLiteral("/results/a.pdf")));
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/results/a.pdf"))});
}

} // namespace

#include "SystemDesktopTests.moc"
