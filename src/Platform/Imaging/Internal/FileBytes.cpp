#include "Platform/Imaging/Internal/FileBytes.h"

#include "Platform/Core/Logging.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileBytes {
namespace {

/// Closes a descriptor when the read ends, however it ends.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return m_fd; }

private:
    int m_fd;
};

constexpr qint64 kChunk = 64 * 1024;

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

std::optional<QByteArray> read(const QString &path, qint64 limit)
{
    if (path.isEmpty() || limit < 0)
        return std::nullopt;
    // O_NONBLOCK makes the open itself return at once for a FIFO without a writer; regular files ignore it.
    const Descriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        qCDebug(lcImaging) << "cannot open" << path << systemText(errno);
        return std::nullopt;
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        qCDebug(lcImaging) << "cannot inspect" << path << systemText(errno);
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        qCDebug(lcImaging) << "not a regular file, not read:" << path;
        return std::nullopt;
    }
    // A regular file is read the ordinary way from here on (some network file systems honour the flag).
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        qCDebug(lcImaging) << "cannot set up reading" << path << systemText(errno);
        return std::nullopt;
    }

    QByteArray bytes;
    bytes.reserve(qsizetype(std::min<qint64>(limit, std::max<qint64>(status.st_size, 0))));
    // The size is only a hint: the file is read to its end, so one that grew or shrank is read as it is now.
    while (bytes.size() < limit) {
        const qint64 wanted = std::min(kChunk, limit - bytes.size());
        const qsizetype before = bytes.size();
        bytes.resize(before + qsizetype(wanted));
        const ssize_t got = ::read(file.get(), bytes.data() + before, size_t(wanted));
        if (got < 0) {
            const int error = errno;
            bytes.resize(before);
            if (error == EINTR)
                continue;
            qCDebug(lcImaging) << "cannot read" << path << systemText(error);
            return std::nullopt;
        }
        bytes.resize(before + qsizetype(got));
        if (got == 0)
            break;
    }
    return bytes;
}

} // namespace FileBytes
