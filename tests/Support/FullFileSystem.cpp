/*
 * Sets up a tmpfs that is already full and lets this process write to it. The constructor starts a
 * helper that mounts and fills the file system in its own namespace, waits for its ready line,
 * then proves with a one-byte probe that writes are refused. Only after that is the root path set,
 * and the other members rely on it. The helper's open input keeps the mount alive until the
 * destructor closes it.
 */
#include "Support/FullFileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr qint64 kPageBytes = 4096;
constexpr int kWaitMilliseconds = 30000;
const QString kFiller = QStringLiteral(".filler");

// Mounts a tmpfs on the given folder, fills it to the last page, says so, and holds the mount until its input
// closes. dd ends with an error once the file system is full, as it is meant to.
const QString kHolderScript = QStringLiteral("mount -t tmpfs -o size=8m,mode=0755 pellovane-full \"$1\" || exit 1\n"
                                             "dd if=/dev/zero of=\"$1/%1\" bs=4096 2>/dev/null\n"
                                             "echo ready\n"
                                             "exec cat >/dev/null\n")
                                  .arg(kFiller);

// Whether a write of one byte into `folder` fails for want of room, as everything on this file system should.
bool refusesAByte(const QString &folder)
{
    const QByteArray probe = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".probe")));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // A probe that cannot even be created counts as not refused, so an unreachable folder is never
    // taken for a full one.
    if (fd < 0)
        return false;
    // The result is settled before close and unlink, which may overwrite errno.
    const bool refused = ::write(fd, "x", 1) < 0 && errno == ENOSPC;
    ::close(fd);
    ::unlink(probe.constData());
    return refused;
}

} // namespace

FullFileSystem::FullFileSystem()
{
    if (!m_mountPoint.isValid()) {
        m_error = m_mountPoint.errorString();
        return;
    }
    m_holder.setProgram(QStringLiteral("unshare"));
    // The sh after the script becomes its $0, so the mount point arrives as $1.
    m_holder.setArguments({QStringLiteral("--user"), QStringLiteral("--map-root-user"), QStringLiteral("--mount"),
                           QStringLiteral("sh"), QStringLiteral("-c"), kHolderScript, QStringLiteral("sh"),
                           m_mountPoint.path()});
    m_holder.start();
    if (!m_holder.waitForStarted(kWaitMilliseconds)) {
        m_error = QStringLiteral("unshare could not start: %1").arg(m_holder.errorString());
        return;
    }
    QByteArray said;
    // The line may arrive in pieces, so output is gathered until all of it is there.
    while (!said.contains("ready\n")) {
        if (!m_holder.waitForReadyRead(kWaitMilliseconds)) {
            m_error = QStringLiteral("no file system of its own here: %1")
                          .arg(QString::fromLocal8Bit(m_holder.readAllStandardError()).trimmed());
            return;
        }
        said += m_holder.readAllStandardOutput();
    }
    // unshare and then sh replace themselves by exec, so this process id stays valid and leads
    // into the holder's mount namespace.
    const QString root = QStringLiteral("/proc/%1/root%2").arg(m_holder.processId()).arg(m_mountPoint.path());
    if (!refusesAByte(root)) {
        m_error = QStringLiteral("the file system at %1 still takes writes").arg(root);
        return;
    }
    m_root = root;
}

FullFileSystem::~FullFileSystem()
{
    if (m_holder.state() == QProcess::NotRunning)
        return;
    // End of input makes cat exit, and the mount goes with the namespace's last process.
    m_holder.closeWriteChannel();
    if (!m_holder.waitForFinished(kWaitMilliseconds)) {
        m_holder.kill();
        m_holder.waitForFinished(kWaitMilliseconds);
    }
}

QString FullFileSystem::resultsRoot() const
{
    return m_root.isEmpty() ? QString() : QDir(m_root).filePath(QStringLiteral("Downloads/Pellovane"));
}

bool FullFileSystem::leaveFree(qint64 bytes)
{
    const QString filler = QDir(m_root).filePath(kFiller);
    // Rounds up: 1 byte takes 1 page, 4097 bytes take (4097 + 4095) / 4096 = 2.
    const qint64 pages = (bytes + kPageBytes - 1) / kPageBytes;
    const qint64 held = QFileInfo(filler).size();
    if (m_root.isEmpty() || held < pages * kPageBytes)
        return false;
    // The size is read afresh on each call, so the room freed by several calls adds up.
    return QFile::resize(filler, held - pages * kPageBytes);
}
