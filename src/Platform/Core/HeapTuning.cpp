#include "Platform/Core/HeapTuning.h"

#include "Platform/Core/Logging.h"

#include <malloc.h>

namespace pv {

void keepFreedMemoryForReuse()
{
    constexpr int mappedAbove = 32 << 20; // the largest threshold the allocator would raise itself to
    constexpr int keptUpTo = 64 << 20;
    // The allocator refuses only a value out of its range; the program then runs with its defaults.
    if (mallopt(M_MMAP_THRESHOLD, mappedAbove) != 1)
        qCWarning(lcViews) << "The allocator refused to map only blocks above" << mappedAbove << "bytes.";
    if (mallopt(M_TRIM_THRESHOLD, keptUpTo) != 1)
        qCWarning(lcViews) << "The allocator refused to keep up to" << keptUpTo << "bytes of freed memory.";
}

} // namespace pv
