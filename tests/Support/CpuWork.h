#pragma once

#include <chrono>
#include <ctime>

namespace CpuWork {

/// Works on this thread until it has used `cpu` of processor time, as a long piece of GUI work would.
inline void busyFor(std::chrono::nanoseconds cpu)
{
    const auto now = [] {
        timespec at{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &at);
        return std::chrono::seconds(at.tv_sec) + std::chrono::nanoseconds(at.tv_nsec);
    };
    const auto until = now() + cpu;
    while (now() < until) {
    }
}

} // namespace CpuWork
