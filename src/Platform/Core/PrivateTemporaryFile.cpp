/*
 * Creates a file under a fresh UUID name, holds its descriptor for the object's whole life, then
 * closes and unlinks it. A failed create or write becomes an Error built from errno by one shared
 * helper.
 */
#include "Platform/Core/PrivateTemporaryFile.h"

#include "Platform/Core/Error.h"

#include <QFile>
#include <QUuid>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

Error systemError(const QString &operation, const QString &path)
{
    // Taken first, since the text conversion below may change errno.
    const int code = errno;
    return Error(QString(), path, operation, QString::fromLocal8Bit(std::strerror(code)), code);
}

} // namespace

PrivateTemporaryFile::PrivateTemporaryFile(const QString &prefix, const QString &suffix, const QString &folder)
    : m_path(QDir(folder).filePath(prefix + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + suffix))
{
    const QByteArray native = QFile::encodeName(m_path);
    m_descriptor = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_descriptor < 0)
        throw systemError(QStringLiteral("create temporary file"), m_path);
}

PrivateTemporaryFile::~PrivateTemporaryFile()
{
    ::close(m_descriptor);
    ::unlink(QFile::encodeName(m_path).constData());
}

void PrivateTemporaryFile::write(const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(m_descriptor, data, size_t(left));
        if (written < 0) {
            // A signal came before any byte was written, so the same bytes are tried again.
            if (errno == EINTR)
                continue;
            throw systemError(QStringLiteral("write temporary file"), m_path);
        }
        // With 10 bytes left and 4 written, the next pass starts 4 further on with 6 left.
        data += written;
        left -= written;
    }
}
