#pragma once

#include "Platform/Core/CancelToken.h"

#include <QString>

#include <chrono>
#include <functional>

/// A named pipe standing where a file was (what a file swapped for a FIFO after it was added looks like), and
/// a safety net for code that must refuse it without blocking: should that code block on the pipe anyway, the
/// test ends with a failure instead of hanging.
namespace FifoTrap {

/// Makes a FIFO at `path`; adds a test failure and returns false when it cannot.
bool make(const QString &path);

/// Whether `path` is (still) a FIFO.
bool isFifo(const QString &path);

/// Runs `call` on this thread. Should it still run after `patience`, a watcher fires `cancel` and, when
/// `fifoPath` is not empty, keeps opening that FIFO for writing and closing it again (which frees a reader
/// blocked in opening or reading it) until `call` returns. Returns whether the watcher had to step in: a test
/// fails on true, as the code under test did not return by itself. Exceptions of `call` pass through.
bool neededRescue(const std::function<void()> &call, const CancelToken &cancel, const QString &fifoPath = {},
                  std::chrono::seconds patience = std::chrono::seconds(30));

} // namespace FifoTrap
