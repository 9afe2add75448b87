#include "Platform/Core/HeapTuning.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <malloc.h>

namespace {

// A block the size of a large card's image, touched as a paint touches it and freed: with the tuning it
// stays in the heap for the next one; without it, it would be unmapped and the next one faulted in again.
// A block above the mapped size still goes back to the system.
TEST(HeapTuning, AnImageSizedBlockStaysForTheNextAndAHugeOneGoesBack)
{
    pv::keepFreedMemoryForReuse();
    const std::size_t mappedBefore = mallinfo2().hblkhd;
    constexpr std::size_t imageSized = 8 << 20;
    void *block = std::malloc(imageSized);
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, imageSized);
    EXPECT_EQ(mallinfo2().hblkhd, mappedBefore) << "an image-sized block was mapped on its own";
    std::free(block);
    EXPECT_GE(mallinfo2().fordblks, imageSized) << "the freed block was handed back";

    constexpr std::size_t huge = 48 << 20;
    void *large = std::malloc(huge);
    ASSERT_NE(large, nullptr);
    EXPECT_GE(mallinfo2().hblkhd, mappedBefore + huge);
    std::free(large);
    EXPECT_EQ(mallinfo2().hblkhd, mappedBefore);
}

} // namespace
