/*
 * Computes a repeatable test string from each index and the seed.
 */
#include "support/PatternBytes.h"

namespace quorvi::test {

std::string PatternBytes(std::size_t size, unsigned seed)
{
    std::string bytes(size, '\0');
    // As 131 is odd, each full run of 256 holds every value once, and i / 256 shifts the next run:
    // with seed 0, index 0 gives 0 and index 256 gives 1.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = char((i * 131 + i / 256 + seed) & 0xFF);
    return bytes;
}

} // namespace quorvi::test
