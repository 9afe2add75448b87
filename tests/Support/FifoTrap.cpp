/*
 * Creates named pipes and runs code that might block on one under a watcher thread. The code under
 * test stays on the calling thread; the watcher sleeps until it is done or patience runs out, then
 * cancels and frees pipe readers repeatedly. A mutex, a condition variable and the `done` flag tie
 * the two together.
 */
#include "Support/FifoTrap.h"

#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FifoTrap {

bool make(const QString &path)
{
    if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0) {
        ADD_FAILURE() << "mkfifo " << path.toStdString() << ": " << std::strerror(errno);
        return false;
    }
    return true;
}

bool isFifo(const QString &path)
{
    struct stat status {};
    // lstat doesn't follow symbolic links, so a link to a pipe gives false, as does a missing
    // path.
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
}

bool neededRescue(const std::function<void()> &call, const CancelToken &cancel, const QString &fifoPath,
                  std::chrono::seconds patience)
{
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::atomic<bool> rescued = false;
    const QByteArray fifo = QFile::encodeName(fifoPath);

    std::thread watcher([&] {
        std::unique_lock lock(mutex);
        if (finished.wait_for(lock, patience, [&] { return done; }))
            return;
        rescued = true;
        cancel.cancel();
        // Repeats every 50 ms because the call may open the pipe again, or only reach it later.
        while (!done) {
            if (!fifo.isEmpty()) {
                // Succeeds only while a reader has the pipe open; closing it again gives that reader its end.
                const int fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0)
                    ::close(fd);
            }
            finished.wait_for(lock, std::chrono::milliseconds(50), [&] { return done; });
        }
    });
    const auto stopWatcher = [&] {
        {
            std::lock_guard lock(mutex);
            done = true;
        }
        finished.notify_all();
        watcher.join();
    };
    try {
        call();
    } catch (...) {
        // The watcher must be joined on this path too: destroying a joinable std::thread ends the
        // program. A throwing call yields no return value, so a caller that needs the answer
        // catches inside `call`.
        stopWatcher();
        throw;
    }
    stopWatcher();
    return rescued;
}

} // namespace FifoTrap
