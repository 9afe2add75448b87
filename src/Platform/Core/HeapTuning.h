#pragma once

namespace pv {

/// Keeps memory the program frees for its next allocations, instead of handing it back to the system at
/// once. The window's paints make and drop images of several megabytes (what a card shows through, a new
/// look of the background, a decoded frame); by default each such block is mapped fresh from the system and
/// unmapped when freed, so every one of them is first touched page by page, a page fault each, inside the
/// paint. Blocks up to 32 MiB now come from the heap, and up to 64 MiB of freed heap is kept. The peak a
/// session reaches is the same: only what was already used is kept. Call first thing in `main`, before any
/// thread starts.
void keepFreedMemoryForReuse();

} // namespace pv
