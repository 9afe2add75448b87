#include "Platform/Core/HeapTuning.h"

#include <malloc.h>

namespace pv {

void keepFreedMemoryForReuse()
{
    constexpr int mappedAbove = 32 << 20; // the largest threshold the allocator would raise itself to
    constexpr int keptUpTo = 64 << 20;
    mallopt(M_MMAP_THRESHOLD, mappedAbove);
    mallopt(M_TRIM_THRESHOLD, keptUpTo);
}

} // namespace pv
