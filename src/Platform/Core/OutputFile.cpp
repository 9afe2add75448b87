#include "Platform/Core/OutputFile.h"

#include "Platform/Core/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Qt's writers hand over a few bytes at a time; the system gets them in blocks of this size.
constexpr qsizetype kBlockBytes = 64 * 1024;
// Enough that a probe needs a block of its own on any file system (no inline data, no tail packing).
constexpr qsizetype kProbeBytes = 4096;

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

QString uniqueBeside(const QString &path, const QString &prefix)
{
    const QFileInfo info(path);
    return info.dir().filePath(prefix + info.fileName() + QLatin1Char('-')
                               + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
}

int createNew(const QString &path, mode_t mode)
{
    return ::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
}

// Writes all of `size` bytes (a short write goes on with the rest); false with `errno` set when the system
// refuses. A write that makes no progress is a refusal too (EIO), never an endless loop.
bool writeAll(int descriptor, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

[[noreturn]] void failReading(const QString &operation, const QString &path)
{
    const int code = errno;
    throw Error(QStringLiteral("read"), path, operation, QString::fromLocal8Bit(std::strerror(code)), code);
}

} // namespace

OutputFile::OutputFile(QString path, Existing existing) : m_path(std::move(path)), m_writtenPath(m_path)
{
    struct stat info {};
    const bool present = ::lstat(native(m_path).constData(), &info) == 0;
    if (existing == Existing::replace && present && !S_ISREG(info.st_mode)) {
        // Not a plain file (a device, a link, a pipe): written through where it is, as opening it for writing
        // does, and never renamed over or removed. A pipe nobody reads fails at once instead of hanging.
        m_descriptor = ::open(native(m_path).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NONBLOCK);
        if (m_descriptor >= 0)
            ::fcntl(m_descriptor, F_SETFL, ::fcntl(m_descriptor, F_GETFL) & ~O_NONBLOCK);
    } else {
        // A plain file to be replaced stays as it is until its replacement is whole.
        if (existing == Existing::replace && present)
            m_writtenPath = uniqueBeside(m_path, QStringLiteral("."));
        m_descriptor = createNew(m_writtenPath, 0666);
        m_created = m_descriptor >= 0;
    }
    if (m_descriptor < 0) {
        fail(QStringLiteral("create"));
        throwFailure();
    }
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

OutputFile::~OutputFile()
{
    if (!m_committed)
        discard();
}

void OutputFile::fail(const QString &operation)
{
    if (!m_failedOperation.isEmpty())
        return;
    m_errorNumber = errno;
    m_failedOperation = operation;
    setErrorString(QString::fromLocal8Bit(std::strerror(m_errorNumber)));
}

void OutputFile::discard()
{
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
        m_descriptor = -1;
        removeCreated();
    }
    if (isOpen())
        QIODevice::close();
}

void OutputFile::removeCreated()
{
    if (m_created)
        ::unlink(native(m_writtenPath).constData());
}

void OutputFile::throwFailure()
{
    discard();
    throw Error(QStringLiteral("write"), m_path, m_failedOperation, QString::fromLocal8Bit(std::strerror(m_errorNumber)),
                m_errorNumber);
}

bool OutputFile::put(const char *data, qint64 size)
{
    if (!m_failedOperation.isEmpty())
        return false;
    if (writeAll(m_descriptor, data, size))
        return true;
    fail(QStringLiteral("write"));
    return false;
}

bool OutputFile::flushBlock()
{
    const bool written = put(m_block.constData(), m_block.size());
    m_block.clear();
    return written;
}

qint64 OutputFile::readData(char *, qint64)
{
    return -1;
}

qint64 OutputFile::writeData(const char *data, qint64 size)
{
    if (!m_failedOperation.isEmpty() || m_descriptor < 0)
        return -1;
    if (m_block.size() + size < kBlockBytes) {
        m_block.append(data, qsizetype(size));
        return size;
    }
    if (!flushBlock() || !put(data, size))
        return -1;
    return size;
}

void OutputFile::throwIfFailed()
{
    if (!m_failedOperation.isEmpty())
        throwFailure();
}

void OutputFile::commit()
{
    if (m_committed)
        return;
    if (m_descriptor < 0 && m_failedOperation.isEmpty()) {
        errno = EBADF;
        fail(QStringLiteral("write"));
    }
    if (m_failedOperation.isEmpty())
        flushBlock();
    if (!m_failedOperation.isEmpty())
        throwFailure();
    // A file system may report a failure only when the file is closed (a network share, a quota met late).
    const int descriptor = std::exchange(m_descriptor, -1);
    if (::close(descriptor) != 0) {
        fail(QStringLiteral("close"));
        removeCreated();
        throwFailure();
    }
    if (m_writtenPath != m_path && ::rename(native(m_writtenPath).constData(), native(m_path).constData()) != 0) {
        fail(QStringLiteral("put in place"));
        removeCreated();
        throwFailure();
    }
    m_committed = true;
    QIODevice::close();
}

void OutputFile::writeFile(const QString &path, const QByteArray &bytes, Existing existing)
{
    OutputFile file(path, existing);
    if (file.write(bytes) != bytes.size())
        file.throwFailure();
    file.commit();
}

void OutputFile::copyFile(const QString &source, const QString &destination)
{
    Descriptor in{::open(native(source).constData(), O_RDONLY | O_CLOEXEC)};
    struct stat info {};
    if (in.fd < 0 || ::fstat(in.fd, &info) != 0)
        failReading(QStringLiteral("open"), source);
    OutputFile out(destination);
    ::fchmod(out.m_descriptor, info.st_mode & 0777); // a copy has its original's permissions
    QByteArray buffer(kBlockBytes, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(in.fd, buffer.data(), size_t(buffer.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            failReading(QStringLiteral("read"), source);
        if (got == 0)
            break;
        if (!out.put(buffer.constData(), got))
            out.throwFailure();
    }
    out.commit();
}

int OutputFile::refusalIn(const QString &folder)
{
    const QString probe = uniqueBeside(QDir(folder).filePath(QStringLiteral("probe")), QStringLiteral(".pellovane-"));
    Descriptor file{createNew(probe, 0600)};
    if (file.fd < 0)
        return errno;
    const QByteArray bytes(kProbeBytes, '\0');
    int refusal = writeAll(file.fd, bytes.constData(), bytes.size()) ? 0 : errno;
    if (::close(std::exchange(file.fd, -1)) != 0 && refusal == 0)
        refusal = errno;
    ::unlink(native(probe).constData());
    return refusal;
}
