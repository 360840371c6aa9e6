#include "platform/foundation/LargeAllocations.h"

#include <malloc.h>

namespace platform::foundation {
namespace {

// glibc's own starting value; naming it fixes it, so that it never rises.
constexpr int mappedFrom = 128 * 1024;

} // namespace

void GiveLargeAllocationsBackWhenFreed()
{
    mallopt(M_MMAP_THRESHOLD, mappedFrom);
}

} // namespace platform::foundation
