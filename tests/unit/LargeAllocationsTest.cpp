#include "platform/foundation/LargeAllocations.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdlib>
#include <cstring>

namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVI_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QUORVI_OWN_ALLOCATOR 1
#endif

// A buffer written through, as a drawn frame is, that the compiler may not leave out.
void* Written(std::size_t size)
{
    void* buffer = std::malloc(size);
    std::memset(buffer, 1, size);
    asm volatile("" : : "r"(buffer) : "memory");
    return buffer;
}

TEST(LargeAllocations, FrameSizedBuffersAreGivenBackAfterALargerOneWasFreed)
{
#ifdef QUORVI_OWN_ALLOCATOR
    GTEST_SKIP() << "the sanitizer's allocator is not glibc's";
#endif
    platform::foundation::GiveLargeAllocationsBackWhenFreed();
    // The first frame's buffer, the whole window, then three of a page's
    // frame at once, freed in the order the toolkit frees them.
    std::free(Written(1200 * 800 * 4));
    std::size_t const frame = 1198 * 711 * 4;
    std::size_t const mappedBefore = mallinfo2().hblkhd;
    void* buffers[] = {Written(frame), Written(frame + 1198 * 32 * 4), Written(frame)};
    EXPECT_GE(mallinfo2().hblkhd - mappedBefore, 3 * frame);
    for (void* buffer : buffers)
        std::free(buffer);
    EXPECT_EQ(mallinfo2().hblkhd, mappedBefore);
}

} // namespace
