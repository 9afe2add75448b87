#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>

#include <sys/mount.h>

/// A tmpfs mounted on a folder for the life of the object, where the system allows it (mounting takes a
/// right that a CI runner may not give): a second file system made on the spot, for moves that cross one.
/// Shared by the tests and the GUI-latency bench.
class TmpfsMount {
public:
    explicit TmpfsMount(const QString &folder, const char *options = "size=64m,mode=0755")
        : m_folder(QFile::encodeName(folder))
    {
        if (::mount("tmpfs", m_folder.constData(), "tmpfs", 0, options) == 0)
            m_mounted = true;
        else
            m_error = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~TmpfsMount()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    TmpfsMount(const TmpfsMount &) = delete;
    TmpfsMount &operator=(const TmpfsMount &) = delete;

    bool isMounted() const { return m_mounted; }
    /// Why mounting failed; empty when it worked.
    QString error() const { return m_error; }

private:
    QByteArray m_folder;
    bool m_mounted = false;
    QString m_error;
};
