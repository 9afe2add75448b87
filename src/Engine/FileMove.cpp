/*
 * Moves a file or folder to a new path without replacing what is already there, throwing an error
 * that carries the operation, path and errno. An atomic no-replace rename is tried first, and its
 * errno picks the fallback. Across file systems the source is copied to a hidden partial name
 * beside the destination, put in place, and only then removed. Where the rename flag is
 * unsupported, a hard link or an exclusive item-by-item copy takes its place. Helpers pass
 * failures through errno, so it has to be saved before any other call and restored before it is
 * reported.
 */
#include "Engine/FileMove.h"

#include "Engine/FileSystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

FileSystemError FileSystemError::fromErrno(const QString &operation, const QString &path)
{
    // Saved first, because building the strings below may itself change errno.
    const int code = errno;
    return FileSystemError(operation, path, QString::fromLocal8Bit(std::strerror(code)), code);
}

namespace FileMove {
namespace {

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

/// Fails the creation of `destination` with `errno` as it stands: NameTaken when something exists there.
[[noreturn]] void failPlacing(const QString &operation, const QString &destination)
{
    const int code = errno;
    if (code == EEXIST)
        throw NameTaken(operation, destination, QString::fromLocal8Bit(std::strerror(code)), code);
    throw FileSystemError::fromErrno(operation, destination);
}

// Closes the descriptor on every way out, exceptions included; -1 means there is nothing to close.
struct FdCloser {
    int fd = -1;
    ~FdCloser()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

struct DirCloser {
    void operator()(DIR *dir) const { ::closedir(dir); }
};

void removeTree(const QString &path)
{
    // lstat does not follow links, so a link to a folder is unlinked itself and the folder it
    // points to keeps its contents.
    struct stat info {};
    if (::lstat(native(path).constData(), &info) != 0)
        return;
    if (S_ISDIR(info.st_mode))
        QDir(path).removeRecursively();
    else
        ::unlink(native(path).constData());
}

void copyFileExclusive(const QString &source, const QString &destination, mode_t mode)
{
    FdCloser in{::open(native(source).constData(), O_RDONLY | O_CLOEXEC)};
    if (in.fd < 0)
        throw FileSystemError::fromErrno(QStringLiteral("Opening"), source);
    // O_EXCL makes an existing name, even a dangling link, fail with EEXIST. The mask drops the
    // file type bits from the mode, and the process umask still applies to the rest.
    FdCloser out{::open(native(destination).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 07777)};
    if (out.fd < 0)
        failPlacing(QStringLiteral("Creating"), destination);

    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(in.fd, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            // Captured before the unlink, which could overwrite errno.
            const auto error = FileSystemError::fromErrno(QStringLiteral("Reading"), source);
            ::unlink(native(destination).constData());
            throw error;
        }
        // write may accept less than asked: of 65536 bytes it might take 40000, and the next round
        // sends the remaining 25536.
        for (ssize_t written = 0; written < got;) {
            const ssize_t put = ::write(out.fd, buffer + written, static_cast<size_t>(got - written));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                const auto error = FileSystemError::fromErrno(QStringLiteral("Writing"), destination);
                ::unlink(native(destination).constData());
                throw error;
            }
            written += put;
        }
    }
    // Closed by hand because some file systems report a failed write only here, and the destructor
    // would ignore it. Setting fd to -1 on both paths stops a second close, which could hit a
    // descriptor reused by another thread.
    if (::close(out.fd) != 0) {
        out.fd = -1;
        const auto error = FileSystemError::fromErrno(QStringLiteral("Writing"), destination);
        ::unlink(native(destination).constData());
        throw error;
    }
    out.fd = -1;
}

// Copies `source` to `destination`, creating every new item exclusively. On failure removes what it made.
void copyTreeExclusive(const QString &source, const QString &destination)
{
    struct stat info {};
    if (::lstat(native(source).constData(), &info) != 0)
        throw FileSystemError::fromErrno(QStringLiteral("Reading"), source);

    if (S_ISREG(info.st_mode)) {
        copyFileExclusive(source, destination, info.st_mode);
        return;
    }
    if (S_ISLNK(info.st_mode)) {
        const QString target = QFile::symLinkTarget(source);
        if (::symlink(native(target).constData(), native(destination).constData()) != 0)
            failPlacing(QStringLiteral("Creating"), destination);
        return;
    }
    // Sockets, pipes and devices are refused; opening a pipe to copy it could block.
    if (!S_ISDIR(info.st_mode))
        throw FileSystemError(QStringLiteral("Copying"), source, QStringLiteral("not a file or folder"));

    // Stays outside the try block: if the folder already exists, the cleanup below must not delete
    // it.
    if (::mkdir(native(destination).constData(), info.st_mode & 07777) != 0)
        failPlacing(QStringLiteral("Creating"), destination);
    try {
        std::unique_ptr<DIR, DirCloser> dir(::opendir(native(source).constData()));
        if (!dir)
            throw FileSystemError::fromErrno(QStringLiteral("Reading"), source);
        while (const dirent *entry = ::readdir(dir.get())) {
            const QString name = QFile::decodeName(entry->d_name);
            if (name == QLatin1String(".") || name == QLatin1String(".."))
                continue;
            copyTreeExclusive(source + QLatin1Char('/') + name, destination + QLatin1Char('/') + name);
        }
    } catch (...) {
        // Removes the items copied so far along with the folder. In a nested copy each level does
        // this for its own folder as the exception passes up.
        QDir(destination).removeRecursively();
        throw;
    }
}

/// Where a copy is made before it is renamed into place: a hidden name in the destination's folder, so the
/// final rename never crosses a file system.
QString partialPath(const QString &destination)
{
    const QFileInfo info(destination);
    // The random part keeps partial copies apart: /a/b.txt gives /a/.b.txt.partial- followed by 12
    // hex digits.
    const QString token = QUuid::createUuid().toString(QUuid::Id128).left(12);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".partial-") + token;
}

/// Where the file system cannot rename without replacing: a hard link never replaces, so a file is linked and
/// unlinked; a folder (or a system without links) is copied into place item by item, each created exclusively.
void moveWithoutRenaming(const QString &source, const QString &destination)
{
    const QByteArray from = native(source);
    const QByteArray to = native(destination);
    struct stat info {};
    if (::lstat(from.constData(), &info) == 0 && S_ISREG(info.st_mode)) {
        if (::link(from.constData(), to.constData()) == 0) {
            ::unlink(from.constData());
            return;
        }
        // A taken name is final. Any other link failure, such as a file system without hard links,
        // falls through to the copy.
        if (errno == EEXIST)
            failPlacing(QStringLiteral("Moving"), destination);
    }
    copyTreeExclusive(source, destination);
    removeTree(source);
}

/// Puts a finished copy in place without replacing anything; on failure the copy is removed.
void placeCopy(const QString &partial, const QString &destination)
{
    try {
        const int error =
            renameWithoutReplacing(native(partial).constData(), native(destination).constData()) == 0 ? 0 : errno;
        if (error == 0)
            return;
        // EINVAL and ENOSYS mean that the no-replace rename is unavailable here, so the slower
        // route is tried; other errors are final.
        if (error != EINVAL && error != ENOSYS) {
            errno = error;
            failPlacing(QStringLiteral("Moving"), destination);
        }
        moveWithoutRenaming(partial, destination);
    } catch (...) {
        removeTree(partial);
        throw;
    }
}

void moveByCopying(const QString &source, const QString &destination)
{
    // The source is removed last, so a failure while copying or placing throws with the source
    // still complete. Until the placing step, the destination name does not show a half-written
    // copy.
    const QString partial = partialPath(destination);
    copyTreeExclusive(source, partial);
    placeCopy(partial, destination);
    removeTree(source);
}

} // namespace

int renameWithoutReplacing(const char *from, const char *to)
{
    // The kernel checks for the target and renames in one step, so nothing can appear there in
    // between. Returns 0, or -1 with errno set.
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

bool existsAt(const QString &path)
{
    struct stat info {};
    // A dangling link counts as existing, since lstat looks at the link itself. Any lstat failure,
    // including a folder that may not be searched, gives false.
    return ::lstat(native(path).constData(), &info) == 0;
}

void moveWithoutReplacing(const QString &source, const QString &destination, Rename rename)
{
    // errno is read within the call's own expression, before anything else may change it.
    const int error = rename(native(source).constData(), native(destination).constData()) == 0 ? 0 : errno;
    if (error == 0)
        return;
    switch (error) {
    // Source and destination are on different file systems, so the data has to be copied.
    case EXDEV:
        moveByCopying(source, destination);
        return;
    case EINVAL:
    case ENOSYS:
        moveWithoutRenaming(source, destination);
        return;
    default:
        // Put back because failPlacing reads errno, and the temporaries destroyed since the call
        // may have changed it.
        errno = error;
        // EEXIST concerns the destination and becomes NameTaken; other errors are reported against
        // the source.
        failPlacing(QStringLiteral("Moving"), error == EEXIST ? destination : source);
    }
}

} // namespace FileMove
